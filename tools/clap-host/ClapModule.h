#pragma once

#include <clap/entry.h>
#include <clap/factory/plugin-factory.h>

#include <juce_core/juce_core.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vesk::tools
{
// What the host cannot do: a file that is no CLAP module, a plug-in that is not there or will not
// start, a parameter or value it does not have.
struct ClapError : std::runtime_error
{
    explicit ClapError(const std::string& message) : std::runtime_error(message) {}
};

// One .clap file, loaded and initialised for the lifetime of this object: its entry point and
// its plug-in factory.
class ClapModule
{
public:
    explicit ClapModule(const juce::File& file);
    ~ClapModule();
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    const juce::File& file() const { return path; }
    const clap_plugin_entry& entry() const { return *entryPoint; }
    const clap_plugin_factory& factory() const { return *pluginFactory; }
    std::vector<const clap_plugin_descriptor*> descriptors() const;

    // The plug-in with this ID, or the module's first when `id` is empty. Throws ClapError.
    const clap_plugin_descriptor& descriptor(const std::string& id) const;

private:
    juce::File path;
    juce::DynamicLibrary library;
    const clap_plugin_entry* entryPoint = nullptr;
    const clap_plugin_factory* pluginFactory = nullptr;
};
} // namespace vesk::tools
