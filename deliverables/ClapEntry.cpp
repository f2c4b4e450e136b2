// The CLAP library's entry point. The framework wrapper (clap-juce-extensions) is compiled with
// its entry renamed (see CMakeLists.txt); this one wraps it. Its factory makes each plug-in
// through ClapInstance, which goes around the wrapper's handling of the parameter values; the
// rest is the wrapper's.
#include "ClapInstance.h"

#include <clap/entry.h>
#include <clap/factory/plugin-factory.h>

#include <cstring>

extern "C" const clap_plugin_entry framework_clap_entry;

namespace
{
const clap_plugin_factory* frameworkFactory()
{
    return static_cast<const clap_plugin_factory*>(framework_clap_entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
}

uint32_t pluginCount(const clap_plugin_factory*)
{
    const auto* f = frameworkFactory();
    return f != nullptr ? f->get_plugin_count(f) : 0;
}

const clap_plugin_descriptor* pluginDescriptor(const clap_plugin_factory*, uint32_t index)
{
    const auto* f = frameworkFactory();
    return f != nullptr ? f->get_plugin_descriptor(f, index) : nullptr;
}

const clap_plugin* createPlugin(const clap_plugin_factory*, const clap_host* host, const char* pluginId)
{
    const auto* f = frameworkFactory();
    return f != nullptr ? ClapInstance::create(*f, host, pluginId) : nullptr;
}

const clap_plugin_factory factory{pluginCount, pluginDescriptor, createPlugin};

bool init(const char* path)
{
    return framework_clap_entry.init(path);
}

void deinit()
{
    framework_clap_entry.deinit();
}

const void* getFactory(const char* id)
{
    if (id != nullptr && std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0)
        return frameworkFactory() != nullptr ? &factory : nullptr;
    return framework_clap_entry.get_factory(id);
}
} // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry clap_entry{CLAP_VERSION, init, deinit, getFactory};
