#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <stdexcept>
#include <string>

namespace vesk::tools
{
struct Vst3Error : std::runtime_error
{
    explicit Vst3Error(const std::string& message) : std::runtime_error(message) {}
};

// A VST3 module's library as the platform's loader opens it (dlopen on Linux, LoadLibrary on
// Windows), with the functions every module exports, called by name as hosts call them. Nothing
// of the framework is involved, so only what the module itself exports is seen.
class Vst3Library
{
public:
    // The module file inside a .vst3 bundle folder, for this platform.
    static std::string moduleFileOf(const std::string& bundle);
    // Whether the platform's loader still holds `moduleFile` in this process.
    static bool isLoaded(const std::string& moduleFile);
    // The name of the exit function this platform's hosts call.
    static const char* exitName();

    // Throws Vst3Error, with the loader's reason, when the file cannot be loaded.
    explicit Vst3Library(const std::string& moduleFile);
    // Closes the library, unless keepLoaded() was called.
    ~Vst3Library();
    Vst3Library(const Vst3Library&) = delete;
    Vst3Library& operator=(const Vst3Library&) = delete;

    // An exported symbol, or nullptr.
    void* symbol(const char* name) const;
    template <typename Function> Function function(const char* name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // The module's entry and exit: ModuleEntry(handle) and ModuleExit() on Linux, InitDll() and
    // ExitDll() on Windows. False when the function is missing or says so.
    bool enter() const;
    bool exit() const;
    // GetPluginFactory(): a reference the caller releases, or nullptr.
    Steinberg::IPluginFactory* factory() const;

    // For a host that never unloads: a framework inside may still hold threads or static objects.
    void keepLoaded() { keep = true; }
    const std::string& file() const { return moduleFile; }

private:
    std::string moduleFile;
    void* handle = nullptr;
    bool keep = false;
};
} // namespace vesk::tools
