#include "Vst3Module.h"

namespace vesk::tools
{
Vst3Module::Vst3Module(const std::string& bundle) : library(Vst3Library::moduleFileOf(bundle))
{
    // The library stays mapped: a framework inside may still hold threads or static objects.
    library.keepLoaded();
    if (library.symbol("GetPluginFactory") == nullptr || !library.enter())
        throw Vst3Error(library.file() + " is not a VST3 module");
    pluginFactory = library.factory();
    if (pluginFactory == nullptr)
        throw Vst3Error(library.file() + " gives no factory");
}

Vst3Module::~Vst3Module()
{
    pluginFactory->release();
    library.exit();
}
} // namespace vesk::tools
