/*
 * Finds a VST3 module inside its bundle, loads it and calls its exported functions by name. The
 * constructor throws when loading fails, so the other methods can count on an open library; a
 * missing export is reported by their return value instead. The caller keeps the order: enter
 * before factory, and exit after the factory has been released.
 */
#include "Vst3Library.h"

#include <filesystem>

namespace vesk::tools
{
std::string Vst3Library::moduleFileOf(const std::string& bundle)
{
#if defined(_WIN32)
    constexpr const char* folder = "x86_64-win";
    constexpr const char* suffix = ".vst3";
#else
    constexpr const char* folder = "x86_64-linux";
    constexpr const char* suffix = ".so";
#endif
    // The file takes its name from the resolved folder: on Linux, Gain.vst3 leads to
    // Gain.vst3/Contents/x86_64-linux/Gain.so.
    const auto path = std::filesystem::weakly_canonical(std::filesystem::path(bundle));
    return (path / "Contents" / folder / (path.stem().string() + suffix)).string();
}

const char* Vst3Library::exitName()
{
#if defined(_WIN32)
    return "ExitDll";
#else
    return "ModuleExit";
#endif
}

Vst3Library::Vst3Library(const std::string& moduleFile) : SharedLibrary(moduleFile)
{
    if (!isOpen())
        throw Vst3Error("cannot load " + moduleFile + ": " + loadError());
}

bool Vst3Library::enter() const
{
#if defined(_WIN32)
    const auto entry = function<bool (*)()>("InitDll");
    return entry != nullptr && entry();
#else
    const auto entry = function<bool (*)(void*)>("ModuleEntry");
    return entry != nullptr && entry(nativeHandle());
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
