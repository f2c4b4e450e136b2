/*
 * Builds one running plug-in out of a module's factory and takes it down again. The constructor
 * hands the factory to create, which fills the interface pointers step by step and throws at the
 * first step that fails; close releases whatever has been filled so far, so it serves both a
 * failed construction and the destructor. The module and the host object must outlive the
 * instance, because the plug-in's code and its host reference are used until close has finished.
 */
#include "Vst3Instance.h"

#include <pluginterfaces/vst/ivstmessage.h>

namespace vesk::tools
{
using namespace Steinberg;

// Works on UTF-16 units, not characters: "é" (233) gives one '?', while a character stored as a
// surrogate pair gives two. The bound of 128 ends the loop when the array has no terminating zero.
std::string asciiOf(const Vst::String128 text)
{
    std::string result;
    for (size_t i = 0; i < 128 && text[i] != 0; ++i)
        result += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    return result;
}

Vst3Instance::Vst3Instance(const Vst3Module& module, Vst3HostApplication& host)
{
    try
    {
        create(module.factory(), host);
    }
    catch (...)
    {
        // A destructor does not run for an object whose constructor throws, so the references
        // already taken are given back here.
        close();
        throw;
    }
}

Vst3Instance::~Vst3Instance()
{
    close();
}

void Vst3Instance::create(IPluginFactory& factory, Vst3HostApplication& host)
{
    for (int32 i = 0; i < factory.countClasses() && audioComponent == nullptr; ++i)
    {
        PClassInfo info{};
        if (factory.getClassInfo(i, &info) != kResultOk || std::string(info.category) != kVstAudioEffectClass)
            continue;
        void* object = nullptr;
        if (factory.createInstance(info.cid, Vst::IComponent::iid, &object) == kResultOk)
            audioComponent = static_cast<Vst::IComponent*>(object);
    }
    if (audioComponent == nullptr || audioComponent->initialize(&host) != kResultOk)
        throw Vst3Error("the module has no audio effect that starts");
    audio = query<Vst::IAudioProcessor>(audioComponent);
    if (audio == nullptr)
        throw Vst3Error("the audio effect does not process audio");

    TUID controllerId{};
    void* object = nullptr;
    if (audioComponent->getControllerClassId(controllerId) == kResultOk &&
        factory.createInstance(controllerId, Vst::IEditController::iid, &object) == kResultOk)
        editController = static_cast<Vst::IEditController*>(object);
    if (editController == nullptr || editController->initialize(&host) != kResultOk)
        throw Vst3Error("the audio effect's controller does not start");

    // Connecting is optional: it happens only when both sides offer the interface. Each successful
    // query adds a reference, which is released below whether or not the two were connected.
    auto* ours = query<Vst::IConnectionPoint>(audioComponent);
    auto* theirs = query<Vst::IConnectionPoint>(editController);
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

std::string Vst3Instance::parameterTitle(Vst::ParamID id) const
{
    for (int32 i = 0; i < editController->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        if (editController->getParameterInfo(i, info) == kResultOk && info.id == id)
            return asciiOf(info.title);
    }
    return {};
}

void Vst3Instance::close()
{
    if (connected)
    {
        auto* ours = query<Vst::IConnectionPoint>(audioComponent);
        auto* theirs = query<Vst::IConnectionPoint>(editController);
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
    if (editController != nullptr)
    {
        editController->terminate();
        editController->release();
    }
    if (audio != nullptr)
        audio->release();
    if (audioComponent != nullptr)
    {
        audioComponent->terminate();
        audioComponent->release();
    }
    // The cleared members make a second call do nothing.
    connected = false;
    editController = nullptr;
    audio = nullptr;
    audioComponent = nullptr;
}
} // namespace vesk::tools
