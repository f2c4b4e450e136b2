#pragma once

#include "JuceVst3Host.h"
#include "SharedLibrary.h"
#include "StereoEffect.h"
#include "Vst3Module.h"

#include <string>
#include <vector>

namespace vesk::tools
{
// A stereo VST3 hosted by the framework's hosting classes (the module of JuceVst3Host.h), each
// block through its AudioPluginInstance, as a DAW built on the framework runs it.
class HostedVst3Effect : public StereoEffect
{
public:
    // With the plug-in's saved state `state`. Throws Vst3Error when the hosting module or the
    // plug-in does not start.
    HostedVst3Effect(const std::string& hostModule, const std::string& bundle, double sampleRate,
                     int maxBlockSize, const std::vector<char>& state, double tempo);
    ~HostedVst3Effect() override;
    HostedVst3Effect(const HostedVst3Effect&) = delete;
    HostedVst3Effect& operator=(const HostedVst3Effect&) = delete;

    std::string name() const override { return "VESK VST3 (hosted)"; }
    void process(const float* const* inputs, float* const* outputs, int frames) override;

private:
    SharedLibrary module;
    VeskJuceVst3HostProcess processBlock = nullptr;
    VeskJuceVst3HostClose close = nullptr;
    VeskJuceVst3Host* host = nullptr;
};
} // namespace vesk::tools
