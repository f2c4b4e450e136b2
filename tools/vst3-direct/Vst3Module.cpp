#include "Vst3Module.h"

#include <dlfcn.h>

#include <filesystem>

namespace vesk::tools
{
Vst3Module::Vst3Module(const std::string& bundle)
{
    const auto folder = std::filesystem::weakly_canonical(std::filesystem::path(bundle));
    const auto file = folder / "Contents" / "x86_64-linux" / (folder.stem().string() + ".so");
    library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw Vst3Error("cannot load " + file.string() + ": " + dlerror());

    using Entry = bool (*)(void*);
    using GetFactory = Steinberg::IPluginFactory* (*)();
    auto* entry = reinterpret_cast<Entry>(dlsym(library, "ModuleEntry"));
    auto* getFactory = reinterpret_cast<GetFactory>(dlsym(library, "GetPluginFactory"));
    if (entry == nullptr || getFactory == nullptr || !entry(library))
        throw Vst3Error(file.string() + " is not a VST3 module");
    pluginFactory = getFactory();
    if (pluginFactory == nullptr)
        throw Vst3Error(file.string() + " gives no factory");
}

Vst3Module::~Vst3Module()
{
    pluginFactory->release();
    // The library stays mapped: a framework inside may still hold threads or static objects.
    if (auto* exit = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit")))
        exit();
}
} // namespace vesk::tools
