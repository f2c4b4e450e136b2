#include "Vst3Library.h"

#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vesk::tools
{
namespace
{
#if defined(_WIN32)
constexpr const char* moduleFolder = "x86_64-win";
constexpr const char* moduleSuffix = ".vst3";

void* open(const std::string& file)
{
    return LoadLibraryA(file.c_str());
}
void* find(void* handle, const char* name)
{
    // Through void (*)(), the one function type every other converts to without a warning.
    return reinterpret_cast<void*>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(handle), name)));
}
void close(void* handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}
std::string loaderError()
{
    return "LoadLibrary failed with error " + std::to_string(GetLastError());
}
#else
constexpr const char* moduleFolder = "x86_64-linux";
constexpr const char* moduleSuffix = ".so";

void* open(const std::string& file)
{
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* find(void* handle, const char* name)
{
    return dlsym(handle, name);
}
void close(void* handle)
{
    dlclose(handle);
}
std::string loaderError()
{
    const char* error = dlerror();
    return error != nullptr ? error : "";
}
#endif
} // namespace

std::string Vst3Library::moduleFileOf(const std::string& bundle)
{
    const auto folder = std::filesystem::weakly_canonical(std::filesystem::path(bundle));
    return (folder / "Contents" / moduleFolder / (folder.stem().string() + moduleSuffix)).string();
}

bool Vst3Library::isLoaded(const std::string& moduleFile)
{
#if defined(_WIN32)
    return GetModuleHandleA(moduleFile.c_str()) != nullptr;
#else
    void* handle = dlopen(moduleFile.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
#endif
}

const char* Vst3Library::exitName()
{
#if defined(_WIN32)
    return "ExitDll";
#else
    return "ModuleExit";
#endif
}

Vst3Library::Vst3Library(const std::string& file) : moduleFile(file), handle(open(file))
{
    if (handle == nullptr)
        throw Vst3Error("cannot load " + file + ": " + loaderError());
}

Vst3Library::~Vst3Library()
{
    if (!keep)
        close(handle);
}

void* Vst3Library::symbol(const char* name) const
{
    return find(handle, name);
}

bool Vst3Library::enter() const
{
#if defined(_WIN32)
    const auto entry = function<bool (*)()>("InitDll");
    return entry != nullptr && entry();
#else
    const auto entry = function<bool (*)(void*)>("ModuleEntry");
    return entry != nullptr && entry(handle);
#endif
}

bool Vst3Library::exit() const
{
    const auto exitFunction = function<bool (*)()>(exitName());
    return exitFunction != nullptr && exitFunction();
}

Steinberg::IPluginFactory* Vst3Library::factory() const
{
    const auto getFactory = function<Steinberg::IPluginFactory* (*)()>("GetPluginFactory");
    return getFactory != nullptr ? getFactory() : nullptr;
}
} // namespace vesk::tools
