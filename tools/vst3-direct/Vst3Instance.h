#pragma once

#include "Vst3HostObjects.h"
#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <string>

namespace vesk::tools
{
// The first audio effect of a VST3 module, made the way a DAW makes it: the component and its
// controller created by their class IDs, initialised with the host's application object and
// connected to each other. The ending undoes all of it in the reverse order.
class Vst3Instance
{
public:
    // Throws Vst3Error when the module has no audio effect that starts.
    Vst3Instance(const Vst3Module& module, Vst3HostApplication& host);
    ~Vst3Instance();
    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;

    Steinberg::Vst::IComponent& component() const { return *audioComponent; }
    Steinberg::Vst::IAudioProcessor& processor() const { return *audio; }
    Steinberg::Vst::IEditController& controller() const { return *editController; }

    // A parameter's title as the controller reports it (ASCII; others as '?').
    std::string parameterTitle(Steinberg::Vst::ParamID id) const;

    template <typename Interface> static Interface* query(Steinberg::FUnknown* object)
    {
        void* result = nullptr;
        if (object == nullptr || object->queryInterface(Interface::iid, &result) != Steinberg::kResultOk)
            return nullptr;
        return static_cast<Interface*>(result);
    }

private:
    void create(Steinberg::IPluginFactory& factory, Vst3HostApplication& host);
    void close();

    Steinberg::Vst::IComponent* audioComponent = nullptr;
    Steinberg::Vst::IAudioProcessor* audio = nullptr;
    Steinberg::Vst::IEditController* editController = nullptr;
    bool connected = false;
};

// A VST3 title (UTF-16) as ASCII, others as '?'.
std::string asciiOf(const Steinberg::Vst::String128 text);
} // namespace vesk::tools
