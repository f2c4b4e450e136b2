/*
 * Takes a VST3 plug-in from creation to running blocks and back down again. The constructor loads
 * the state into the inactive plug-in, then negotiates buses and format, activates it and wires up
 * the block data once; process() afterwards only fills in pointers and the frame count. The active
 * and processing flags record how far the start came, and stop() undoes just those steps.
 */
#include "Vst3Effect.h"

namespace vesk::tools
{
using namespace Steinberg;

Vst3Effect::Vst3Effect(const Vst3Module& module, double sampleRate, int maxBlockSize,
                       const std::vector<char>& state, double tempo)
{
    instance = std::make_unique<Vst3Instance>(module, host);
    // A constructor that throws gets no destructor call, so the plug-in is shut down here while
    // instance still exists.
    try
    {
        setState(state);
        start(sampleRate, maxBlockSize, tempo);
    }
    catch (...)
    {
        stop();
        throw;
    }
}

Vst3Effect::~Vst3Effect()
{
    stop();
}

void Vst3Effect::setState(const std::vector<char>& state)
{
    // As a host opens a project: the component reads the state, then the controller.
    Vst3MemoryStream stream(state);
    if (instance->component().setState(&stream) != kResultOk)
        throw Vst3Error("the plug-in does not take its saved state");
    // The component's read moved the stream position; the controller has to read the same bytes
    // from the beginning.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    instance->controller().setComponentState(&stream);
}

void Vst3Effect::start(double sampleRate, int maxBlockSize, double tempo)
{
    auto* component = &instance->component();
    auto* audio = &instance->processor();
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    if (audio->setBusArrangements(&stereo, 1, &stereo, 1) != kResultTrue)
        throw Vst3Error("the plug-in refuses stereo in and out");
    component->activateBus(Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus(Vst::kAudio, Vst::kOutput, 0, true);

    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate};
    // The setup has to come before setActive(true), as VST3 allows it only while the component is
    // inactive.
    if (audio->setupProcessing(setup) != kResultTrue)
        throw Vst3Error("the plug-in refuses 32-bit processing at this rate and block size");
    if (component->setActive(true) != kResultOk)
        throw Vst3Error("the plug-in does not activate");
    active = true;
    audio->setProcessing(true);
    processing = true;

    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
    context.sampleRate = sampleRate;
    context.tempo = tempo;

    // The buses point at this object's own pointer arrays, so these links hold for its whole life
    // and process() just refills the arrays.
    inputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputPointers;
    outputBus.numChannels = 2;
    outputBus.channelBuffers32 = outputPointers;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.inputParameterChanges = &inputChanges;
    data.outputParameterChanges = &outputChanges;
    data.processContext = &context;
}

void Vst3Effect::process(const float* const* inputs, float* const* outputs, int frames)
{
    for (size_t ch = 0; ch < 2; ++ch)
    {
        // The interface takes writable pointers; a plug-in does not write its input.
        inputPointers[ch] = const_cast<float*>(inputs[ch]);
        outputPointers[ch] = outputs[ch];
    }
    inputChanges.clear();
    outputChanges.clear();
    data.numSamples = frames;
    instance->processor().process(data);
    // Advanced after the call, so the plug-in sees the position of the block's first sample: with
    // 512 frames, 0, then 512, then 1024.
    context.projectTimeSamples += frames;
    context.continousTimeSamples += frames;
}

void Vst3Effect::stop()
{
    // Reverse order of start(). The cleared flags make a second call do nothing.
    if (processing)
        instance->processor().setProcessing(false);
    if (active)
        instance->component().setActive(false);
    processing = active = false;
}
} // namespace vesk::tools
