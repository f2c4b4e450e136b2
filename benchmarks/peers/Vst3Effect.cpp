/*
 * Drives a VST3 effect through its reference-counted interfaces. Construction runs create,
 * setParameters and start in that order, because the parameters need the controller and start
 * needs the audio interface. From then on process reuses one ProcessData whose pointers were set
 * in start, changing only the channel pointers, the block length, the parameter changes and the
 * transport position. The flags and null pointers record how far the setup got, and close undoes
 * just that much.
 */
#include "Vst3Effect.h"

#include <pluginterfaces/vst/ivstmessage.h>

// The interface IDs this host asks for; the SDK's own files define those of its base.
namespace Steinberg::Vst
{
DEF_CLASS_IID(IComponent)
DEF_CLASS_IID(IAudioProcessor)
DEF_CLASS_IID(IEditController)
DEF_CLASS_IID(IConnectionPoint)
DEF_CLASS_IID(IHostApplication)
DEF_CLASS_IID(IParameterChanges)
DEF_CLASS_IID(IParamValueQueue)
} // namespace Steinberg::Vst

namespace vesk::tools
{
using namespace Steinberg;

namespace
{
// A successful queryInterface adds a reference, so each non-null result needs a release of its
// own.
template <typename Interface> Interface* queryFrom(FUnknown* object)
{
    void* result = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(result);
}

std::string text(const Vst::String128 title)
{
    std::string result;
    // Stops at the terminator or after 128 characters. Characters outside ASCII become '?', so
    // titles containing them do not match their real spelling.
    for (size_t i = 0; i < 128 && title[i] != 0; ++i)
        result += title[i] < 128 ? static_cast<char>(title[i]) : '?';
    return result;
}
} // namespace

Vst3Effect::Vst3Effect(const Vst3Module& module, double sampleRate, int maxBlockSize,
                       const Parameters& parameters, double tempo)
{
    try
    {
        create(module.factory());
        setParameters(parameters);
        start(sampleRate, maxBlockSize, tempo);
    }
    catch (...)
    {
        // The destructor does not run when a constructor throws, so whatever was acquired up to
        // that point is given back here.
        close();
        throw;
    }
}

Vst3Effect::~Vst3Effect()
{
    close();
}

void Vst3Effect::create(IPluginFactory& factory)
{
    // Takes the first audio effect class that yields a component; a class whose createInstance
    // fails is passed over.
    for (int32 i = 0; i < factory.countClasses() && component == nullptr; ++i)
    {
        PClassInfo info{};
        if (factory.getClassInfo(i, &info) != kResultOk || std::string(info.category) != kVstAudioEffectClass)
            continue;
        void* object = nullptr;
        if (factory.createInstance(info.cid, Vst::IComponent::iid, &object) == kResultOk)
            component = static_cast<Vst::IComponent*>(object);
    }
    if (component == nullptr || component->initialize(&host) != kResultOk)
        throw Vst3Error("the module has no audio effect that starts");
    audio = queryFrom<Vst::IAudioProcessor>(component);
    if (audio == nullptr)
        throw Vst3Error("the audio effect does not process audio");

    TUID controllerId{};
    void* object = nullptr;
    // Only a controller that is a class of its own is supported: a component that names none ends
    // in the exception below.
    if (component->getControllerClassId(controllerId) == kResultOk &&
        factory.createInstance(controllerId, Vst::IEditController::iid, &object) == kResultOk)
        controller = static_cast<Vst::IEditController*>(object);
    if (controller == nullptr || controller->initialize(&host) != kResultOk)
        throw Vst3Error("the audio effect's controller does not start");

    // Connection points are optional: if either side has none, the two stay unconnected and this
    // is no error. The references taken here are released at once, and close asks for them again.
    auto* ours = queryFrom<Vst::IConnectionPoint>(component);
    auto* theirs = queryFrom<Vst::IConnectionPoint>(controller);
    if (ours != nullptr && theirs != nullptr)
    {
        ours->connect(theirs);
        theirs->connect(ours);
        connected = true;
    }
    if (ours != nullptr)
        ours->release();
    if (theirs != nullptr)
        theirs->release();
}

void Vst3Effect::setParameters(const Parameters& parameters)
{
    inputChanges.clear();
    for (const auto& [title, value] : parameters)
    {
        // The first parameter with the exact title wins. A title that is not found is an error, so
        // a renamed parameter cannot be measured at its default unnoticed.
        bool found = false;
        for (int32 i = 0; i < controller->getParameterCount() && !found; ++i)
        {
            Vst::ParameterInfo info{};
            if (controller->getParameterInfo(i, info) != kResultOk || text(info.title) != title)
                continue;
            int32 index = 0, point = 0;
            // The value goes to both halves: queued at sample offset 0 for the processor's first
            // block, and set directly on the controller.
            if (auto* queue = inputChanges.addParameterData(info.id, index))
                queue->addPoint(0, value, point);
            controller->setParamNormalized(info.id, value);
            found = true;
        }
        if (!found)
            throw Vst3Error("the plug-in has no parameter \"" + title + "\"");
    }
}

void Vst3Effect::start(double sampleRate, int maxBlockSize, double tempo)
{
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    // VST3 wants the bus arrangement and the processing setup settled while the component is
    // inactive, so both come before setActive.
    if (audio->setBusArrangements(&stereo, 1, &stereo, 1) != kResultTrue)
        throw Vst3Error("the plug-in refuses stereo in and out");
    component->activateBus(Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus(Vst::kAudio, Vst::kOutput, 0, true);

    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate};
    if (audio->setupProcessing(setup) != kResultTrue)
        throw Vst3Error("the plug-in refuses 32-bit processing at this rate and block size");
    if (component->setActive(true) != kResultOk)
        throw Vst3Error("the plug-in does not activate");
    // Each flag is set only after its step, so a failure further up leaves close nothing to undo
    // for it.
    active = true;
    audio->setProcessing(true);
    processing = true;

    // The plug-in reads the tempo only if kTempoValid is set.
    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
    context.sampleRate = sampleRate;
    context.tempo = tempo;

    inputBus.numChannels = 2;
    // Points into this object, as do the other pointers below, so the object must not move; the
    // deleted copy operations see to that.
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
    // The changes queued by setParameters have to last until the first audio->process call.
    // Clearing them from the second block on keeps them from being applied again.
    if (!firstBlock)
        inputChanges.clear();
    firstBlock = false;
    outputChanges.clear();
    data.numSamples = frames;
    audio->process(data);
    // Moved on after the call, so the first block starts at 0 and each later one where the last
    // ended.
    context.projectTimeSamples += frames;
    context.continousTimeSamples += frames;
}

void Vst3Effect::close()
{
    // Processing stops before deactivation, and both come before terminate, the reverse of the
    // order in start.
    if (processing)
        audio->setProcessing(false);
    if (active)
        component->setActive(false);
    // Done while both objects are still initialised, so neither keeps a peer that is about to go
    // away.
    if (connected)
    {
        auto* ours = queryFrom<Vst::IConnectionPoint>(component);
        auto* theirs = queryFrom<Vst::IConnectionPoint>(controller);
        if (ours != nullptr && theirs != nullptr)
        {
            ours->disconnect(theirs);
            theirs->disconnect(ours);
        }
        if (ours != nullptr)
            ours->release();
        if (theirs != nullptr)
            theirs->release();
    }
    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }
    // This reference came from queryFrom and is separate from the one held in `component`.
    if (audio != nullptr)
        audio->release();
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
    // Back to the initial state, so a further call finds nothing to undo.
    processing = active = connected = false;
    controller = nullptr;
    audio = nullptr;
    component = nullptr;
}
} // namespace vesk::tools
