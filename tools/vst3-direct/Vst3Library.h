#pragma once

#include "SharedLibrary.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <stdexcept>
#include <string>

namespace vesk::tools
{
struct Vst3Error : std::runtime_error
{
    explicit Vst3Error(const std::string& message) : std::runtime_error(message) {}
};

// A VST3 module's library, with the functions every module exports, called by name as hosts call
// them. Nothing of the framework is involved, so only what the module itself exports is seen.
class Vst3Library : public SharedLibrary
{
public:
    // The module file inside a .vst3 bundle folder, for this platform.
    static std::string moduleFileOf(const std::string& bundle);
    // The name of the exit function this platform's hosts call.
    static const char* exitName();

    // Throws Vst3Error, with the loader's reason, when the file cannot be loaded.
    explicit Vst3Library(const std::string& moduleFile);

    // The module's entry and exit: ModuleEntry(handle) and ModuleExit() on Linux, InitDll() and
    // ExitDll() on Windows. False when the function is missing or says so.
    bool enter() const;
    bool exit() const;
    // GetPluginFactory(): a reference the caller releases, or nullptr.
    Steinberg::IPluginFactory* factory() const;
};
} // namespace vesk::tools
