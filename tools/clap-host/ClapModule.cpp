/*
 * Loads a CLAP file in steps, each of which throws ClapError on failure: open the library, find
 * its entry, check the version, initialise, fetch the factory. An object that exists therefore has
 * both pointers set, and the other methods use them without a check. Descriptors are read from the
 * factory on demand and belong to the module, so they are valid only while it stays loaded.
 */
#include "ClapModule.h"

#include <cstring>

namespace vesk::tools
{
ClapModule::ClapModule(const juce::File& file) : path(file)
{
    if (!file.existsAsFile())
        throw ClapError("no CLAP module at " + file.getFullPathName().toStdString());
    if (!library.open(file.getFullPathName()))
        throw ClapError("cannot load " + file.getFullPathName().toStdString());
    entryPoint = static_cast<const clap_plugin_entry*>(library.getFunction("clap_entry"));
    if (entryPoint == nullptr)
        throw ClapError(file.getFileName().toStdString() + " exports no clap_entry");
    // Checked before init, so no function of an incompatible module is called.
    if (!clap_version_is_compatible(entryPoint->clap_version))
        throw ClapError(file.getFileName().toStdString() + " is built for an incompatible CLAP version");
    // The plug-in is told where its own file is, as CLAP asks.
    if (!entryPoint->init(file.getFullPathName().toRawUTF8()))
        throw ClapError(file.getFileName().toStdString() + " refused to initialise");
    pluginFactory = static_cast<const clap_plugin_factory*>(entryPoint->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (pluginFactory == nullptr)
    {
        // The destructor does not run when the constructor throws, so the successful init must be
        // balanced here.
        entryPoint->deinit();
        throw ClapError(file.getFileName().toStdString() + " has no plug-in factory");
    }
}

ClapModule::~ClapModule()
{
    // Runs before the members are destroyed, so the library is still open for this call.
    entryPoint->deinit();
}

std::vector<const clap_plugin_descriptor*> ClapModule::descriptors() const
{
    std::vector<const clap_plugin_descriptor*> result;
    const auto count = pluginFactory->get_plugin_count(pluginFactory);
    // A null descriptor is skipped, so the result can be shorter than the factory's count.
    for (uint32_t i = 0; i < count; ++i)
        if (const auto* d = pluginFactory->get_plugin_descriptor(pluginFactory, i))
            result.push_back(d);
    return result;
}

const clap_plugin_descriptor& ClapModule::descriptor(const std::string& id) const
{
    const auto all = descriptors();
    for (const auto* d : all)
        if (id.empty() || std::strcmp(d->id, id.c_str()) == 0)
            return *d;
    throw ClapError(id.empty() ? path.getFileName().toStdString() + " holds no plug-in"
                               : path.getFileName().toStdString() + " holds no plug-in '" + id + "'");
}
} // namespace vesk::tools
