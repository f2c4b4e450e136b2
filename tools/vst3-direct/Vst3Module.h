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

// A VST3 bundle's module, loaded once for every instance made from it, as hosts do.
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
    void* library = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
};
} // namespace vesk::tools
