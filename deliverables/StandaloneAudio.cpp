#include "StandaloneAudio.h"

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace
{
constexpr int tickMs = 250;

juce::uint32 now()
{
    return juce::Time::getMillisecondCounter();
}

bool isJack(const juce::String& type)
{
    return type == "JACK";
}

// The JACK library writes each failed attempt to reach a server to stderr; while the server is
// away VESK looks for it every two seconds, and says so in the editor instead.
void quietenJack()
{
#if JUCE_LINUX
    if (void* jack = dlopen("libjack.so.0", RTLD_LAZY | RTLD_NOLOAD))
    {
        using Report = void (*)(const char*);
        using SetReport = void (*)(Report);
        for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
            if (auto* set = reinterpret_cast<SetReport>(dlsym(jack, name)))
                set([](const char*) {});
        dlclose(jack);
    }
#endif
}
} // namespace

std::unique_ptr<juce::XmlElement> StandaloneAudio::jackSetup()
{
    // Scanning opens a client of its own, without starting a server.
    std::unique_ptr<juce::AudioIODeviceType> jack(juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    if (jack == nullptr)
        return nullptr;
    quietenJack();
    jack->scanForDevices();
    const auto outputs = jack->getDeviceNames(false);
    if (outputs.isEmpty())
        return nullptr;
    const auto inputs = jack->getDeviceNames(true);
    auto setup = std::make_unique<juce::XmlElement>("DEVICESETUP");
    setup->setAttribute("deviceType", jack->getTypeName());
    setup->setAttribute("audioOutputDeviceName", outputs[jack->getDefaultDeviceIndex(false)]);
    if (!inputs.isEmpty())
        setup->setAttribute("audioInputDeviceName", inputs[jack->getDefaultDeviceIndex(true)]);
    return setup;
}

void StandaloneAudio::chooseOnFirstStart(juce::PropertySet& settings)
{
    // The framework writes an empty setup while nothing has been chosen in its settings.
    if (settings.getValue(setupKey).isNotEmpty())
        return;
    if (const auto setup = jackSetup())
        settings.setValue(setupKey, setup.get());
}

void StandaloneAudio::watch(const Program& p)
{
    program = std::make_unique<Program>(p);
    lastBlocks = -1;
    openedTime = lastBlockTime = lastRetry = now();
    lastDevice = program->devices.getCurrentAudioDevice();
    current = findProblem();
    startTimer(tickMs);
}

void StandaloneAudio::stopWatching()
{
    stopTimer();
    program.reset();
    current.clear();
}

void StandaloneAudio::openAudioSettings()
{
    if (program != nullptr && program->showSettings)
        program->showSettings();
}

juce::String StandaloneAudio::wantedType() const
{
    if (const auto chosen = program->devices.createStateXml())
        return chosen->getStringAttribute("deviceType");
    return program->devices.getCurrentAudioDeviceType();
}

juce::String StandaloneAudio::findProblem()
{
    auto& devices = program->devices;
    auto* device = devices.getCurrentAudioDevice();
    const auto t = now();
    if (device != lastDevice)
    {
        lastDevice = device;
        openedTime = t;
    }
    if (const int blocks = program->blocks(); blocks != lastBlocks)
    {
        lastBlocks = blocks;
        lastBlockTime = t;
    }

    if (device == nullptr)
    {
        if (isJack(wantedType()))
            return "No audio: the JACK server is not running";
        bool jackKnown = false;
        for (auto* type : devices.getAvailableDeviceTypes())
        {
            if (!type->getDeviceNames(false).isEmpty())
                return "No audio: no audio device could be opened";
            jackKnown = jackKnown || isJack(type->getTypeName());
        }
        return jackKnown ? "No audio: no sound card or JACK server was found"
                         : "No audio: no audio device was found";
    }

    // Open and started is not enough: an unplugged card stops calling without saying so.
    const bool calling = t - lastBlockTime < silentBlocksMs || t - openedTime < silentBlocksMs;
    if (device->isOpen() && device->isPlaying() && calling)
        return {};
    if (isJack(device->getTypeName()))
        return "No audio: the JACK server stopped";
    return "No audio: \"" + device->getName() + "\" stopped";
}

void StandaloneAudio::reopenIfBack()
{
    // Not while the user is choosing a device in the settings (or any other dialog).
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return;

    auto& devices = program->devices;
    auto chosen = devices.createStateXml();
    if (chosen == nullptr)
        chosen = jackSetup(); // nothing chosen yet: what a first start takes
    const auto type = chosen != nullptr ? chosen->getStringAttribute("deviceType") : juce::String();

    // Only when the device can be there: a new look at the types' devices first.
    quietenJack();
    bool available = false;
    for (auto* t : devices.getAvailableDeviceTypes())
        if (type.isEmpty() || t->getTypeName() == type)
        {
            t->scanForDevices();
            available = available || !t->getDeviceNames(false).isEmpty();
        }
    if (!available)
        return;

    // A device that stopped cannot start again (JACK's client is gone with its server).
    devices.closeAudioDevice();
    devices.initialise(program->inputChannels, program->outputChannels, chosen.get(), true);
}

void StandaloneAudio::timerCallback()
{
    current = findProblem();
    if (current.isEmpty() || now() - lastRetry < static_cast<juce::uint32>(retryEveryMs))
        return;
    lastRetry = now();
    reopenIfBack();
    current = findProblem();
}
