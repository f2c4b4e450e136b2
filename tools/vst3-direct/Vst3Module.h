#pragma once

#include "Vst3Library.h"

namespace vesk::tools
{
// A VST3 bundle's module, loaded once for every instance made from it and entered, as hosts do.
class Vst3Module
{
public:
    // `bundle`: the .vst3 folder. Throws Vst3Error when it holds no loadable module.
    explicit Vst3Module(const std::string& bundle);
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    Steinberg::IPluginFactory& factory() const { return *pluginFactory; }

private:
    Vst3Library library;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
};
} // namespace vesk::tools
