/*
 * Loads a library, looks up its symbols and unloads it again, once with the Windows loader and
 * once with dlopen. The constructor doesn't throw: a failure leaves a null handle and a reason, so
 * isOpen() should be checked before symbols are requested. The destructor unloads only an open
 * library not marked to be kept.
 */
#include "SharedLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vesk::tools
{
#if defined(_WIN32)
bool SharedLibrary::isLoaded(const std::string& file)
{
    return GetModuleHandleA(file.c_str()) != nullptr;
}

SharedLibrary::SharedLibrary(const std::string& file) : path(file), handle(LoadLibraryA(file.c_str()))
{
    if (handle == nullptr)
        error = "LoadLibrary failed with error " + std::to_string(GetLastError());
}

SharedLibrary::~SharedLibrary()
{
    if (handle != nullptr && !keep)
        FreeLibrary(static_cast<HMODULE>(handle));
}

void* SharedLibrary::symbol(const char* name) const
{
    // Through void (*)(), the one function type every other converts to without a warning.
    return reinterpret_cast<void*>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(handle), name)));
}
#else
bool SharedLibrary::isLoaded(const std::string& file)
{
    // RTLD_NOLOAD never loads the file, but a hit adds a reference, which the dlclose below gives
    // back.
    void* loaded = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (loaded == nullptr)
        return false;
    dlclose(loaded);
    return true;
}

SharedLibrary::SharedLibrary(const std::string& file)
    : path(file), handle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle == nullptr)
    {
        // dlerror may return null, from which a std::string can't be built.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "";
    }
}

SharedLibrary::~SharedLibrary()
{
    if (handle != nullptr && !keep)
        dlclose(handle);
}

void* SharedLibrary::symbol(const char* name) const
{
    return dlsym(handle, name);
}
#endif
} // namespace vesk::tools
