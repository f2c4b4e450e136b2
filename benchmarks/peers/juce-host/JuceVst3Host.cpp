// A VST3 hosted by the framework's own hosting classes, each block through
// AudioPluginInstance::processBlock, as a DAW built on the framework hosts it. A module of its
// own because the hosting code must not be in the benchmark's copy of the framework (the engine's
// libraries are built without it), and so it brings its own copy, as the plug-in does.
#include "../JuceVst3Host.h"
#include "FixedTempoPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <memory>

#define VESK_EXPORT extern "C" __attribute__((visibility("default")))

struct VeskJuceVst3Host
{
    juce::ScopedJuceInitialiser_GUI framework;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    vesk::tools::FixedTempoPlayHead playHead;
    juce::MidiBuffer midi;

    ~VeskJuceVst3Host()
    {
        if (instance == nullptr)
            return;
        instance->releaseResources();
        instance->setPlayHead(nullptr);
        // What the plug-in posted meanwhile is delivered before it goes, as a DAW's running
        // message loop would have.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        instance.reset();
    }
};

namespace
{
void report(char* error, int size, const juce::String& text)
{
    if (error != nullptr && size > 0)
        text.copyToUTF8(error, static_cast<size_t>(size));
}
} // namespace

VESK_EXPORT VeskJuceVst3Host* veskJuceVst3HostOpen(const char* bundle, double sampleRate, int maxBlockSize,
                                                   double tempo, const void* state, int stateSize,
                                                   char* error, int errorSize)
{
    auto host = std::make_unique<VeskJuceVst3Host>();
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::File(juce::String::fromUTF8(bundle)).getFullPathName());
    if (types.isEmpty())
    {
        report(error, errorSize, "no VST3 plug-in in the bundle");
        return nullptr;
    }
    juce::String reason;
    host->instance =
        format.createInstanceFromDescription(*types.getFirst(), sampleRate, maxBlockSize, reason);
    if (host->instance == nullptr)
    {
        report(error, errorSize, "the plug-in does not start: " + reason);
        return nullptr;
    }
    auto& plugin = *host->instance;
    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add(juce::AudioChannelSet::stereo());
    stereo.outputBuses.add(juce::AudioChannelSet::stereo());
    if (!plugin.setBusesLayout(stereo))
    {
        report(error, errorSize, "the plug-in refuses stereo in and out");
        return nullptr;
    }
    // As a DAW opens a project: the state first (in the framework's wrapping of a VST3's component
    // state), then the transport and the preparation.
    juce::XmlElement wrapping("VST3PluginState");
    wrapping.createNewChildElement("IComponent")
        ->addTextElement(juce::MemoryBlock(state, static_cast<size_t>(stateSize)).toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary(wrapping, wrapped);
    plugin.setStateInformation(wrapped.getData(), static_cast<int>(wrapped.getSize()));
    host->playHead.setTempo(tempo);
    plugin.setPlayHead(&host->playHead);
    plugin.prepareToPlay(sampleRate, maxBlockSize);
    return host.release();
}

VESK_EXPORT void veskJuceVst3HostProcess(VeskJuceVst3Host* host, const float* const* inputs,
                                         float* const* outputs, int frames)
{
    // In place in the host's buffers, as a DAW's graph runs it.
    for (int ch = 0; ch < 2; ++ch)
        std::memcpy(outputs[ch], inputs[ch], sizeof(float) * static_cast<size_t>(frames));
    juce::AudioBuffer<float> buffer(outputs, 2, frames);
    host->instance->processBlock(buffer, host->midi);
    host->midi.clear();
    host->playHead.advance(frames);
}

VESK_EXPORT void veskJuceVst3HostClose(VeskJuceVst3Host* host)
{
    delete host;
}
