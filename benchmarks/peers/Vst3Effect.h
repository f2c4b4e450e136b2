#pragma once

#include "StereoEffect.h"
#include "Vst3HostObjects.h"
#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <string>
#include <utility>
#include <vector>

namespace vesk::tools
{
// A stereo VST3 effect loaded from its bundle and called through the VST3 interfaces themselves,
// the way a DAW's audio engine calls it: component and controller connected, the buses set to
// stereo, and every block with a transport and (empty, after the first) parameter changes.
class Vst3Effect : public StereoEffect
{
public:
    // Parameters by title, as normalised values; they reach the plug-in with the first block.
    using Parameters = std::vector<std::pair<std::string, double>>;

    // Throws Vst3Error when the module has no stereo audio effect that starts.
    Vst3Effect(const Vst3Module& module, double sampleRate, int maxBlockSize, const Parameters& parameters,
               double tempo);
    ~Vst3Effect() override;
    Vst3Effect(const Vst3Effect&) = delete;
    Vst3Effect& operator=(const Vst3Effect&) = delete;

    std::string name() const override { return "VESK VST3"; }
    void process(const float* const* inputs, float* const* outputs, int frames) override;

private:
    void create(Steinberg::IPluginFactory& factory);
    void setParameters(const Parameters& parameters);
    void start(double sampleRate, int maxBlockSize, double tempo);
    void close();

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* audio = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    bool connected = false, active = false, processing = false;

    Vst3HostApplication host;
    Vst3ParameterChanges inputChanges, outputChanges;
    Steinberg::Vst::ProcessContext context{};
    Steinberg::Vst::AudioBusBuffers inputBus{}, outputBus{};
    Steinberg::Vst::ProcessData data;
    float* inputPointers[2]{};
    float* outputPointers[2]{};
    bool firstBlock = true;
};
} // namespace vesk::tools
