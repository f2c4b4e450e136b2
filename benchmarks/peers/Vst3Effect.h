#pragma once

#include "StereoEffect.h"
#include "Vst3HostObjects.h"
#include "Vst3Instance.h"
#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <memory>
#include <string>
#include <vector>

namespace vesk::tools
{
// A stereo VST3 effect loaded from its bundle and called through the VST3 interfaces themselves,
// the way a DAW's audio engine calls it: component and controller connected, a saved state
// loaded into both, the buses set to stereo, and every block with a transport and (empty)
// parameter changes.
class Vst3Effect : public StereoEffect
{
public:
    // With the plug-in's saved state `state`. Throws Vst3Error when the module has no stereo audio
    // effect that starts.
    Vst3Effect(const Vst3Module& module, double sampleRate, int maxBlockSize, const std::vector<char>& state,
               double tempo);
    ~Vst3Effect() override;
    Vst3Effect(const Vst3Effect&) = delete;
    Vst3Effect& operator=(const Vst3Effect&) = delete;

    std::string name() const override { return "VESK VST3"; }
    void process(const float* const* inputs, float* const* outputs, int frames) override;

private:
    void setState(const std::vector<char>& state);
    void start(double sampleRate, int maxBlockSize, double tempo);
    void stop();

    Vst3HostApplication host{"vesk-bench-peers"};
    std::unique_ptr<Vst3Instance> instance;
    bool active = false, processing = false;

    Vst3ParameterChanges inputChanges, outputChanges;
    Steinberg::Vst::ProcessContext context{};
    Steinberg::Vst::AudioBusBuffers inputBus{}, outputBus{};
    Steinberg::Vst::ProcessData data;
    float* inputPointers[2]{};
    float* outputPointers[2]{};
};
} // namespace vesk::tools
