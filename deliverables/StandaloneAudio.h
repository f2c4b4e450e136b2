#pragma once

#include "editor/AudioStatus.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The standalone program's sound card, watched: it opens a working output on a first start,
// tells the editor when no audio runs and why, and opens the chosen device again by itself once
// it is back (a JACK server restarted, a card plugged in again). The plug-ins have none of this.
// Message thread only.
class StandaloneAudio final : public vesk::gui::AudioStatus, private juce::Timer
{
public:
    // The framework's properties key of the chosen device.
    static constexpr const char* setupKey = "audioSetup";

    // Before the program opens a device: when none has been chosen yet, a JACK server that answers
    // is taken; otherwise the framework takes its first device type's default (ALSA's on Linux).
    static void chooseOnFirstStart(juce::PropertySet& settings);

    // The device setup for a JACK server that answers now, or null.
    static std::unique_ptr<juce::XmlElement> jackSetup();

    // What to watch: the program's device manager, the number of channels it opens devices with,
    // the count of blocks its processor has processed (which moves while audio runs), and how to
    // show its audio settings.
    struct Program
    {
        juce::AudioDeviceManager& devices;
        int inputChannels, outputChannels;
        std::function<int()> blocks;
        std::function<void()> showSettings;
    };
    void watch(const Program& program);
    void stopWatching();

    juce::String problem() const override { return current; }
    void openAudioSettings() override;

    // How long audio may stop before that is a problem, and how often VESK looks for the device.
    static constexpr int silentBlocksMs = 1000;
    static constexpr int retryEveryMs = 2000;

private:
    void timerCallback() override;
    juce::String findProblem();
    void reopenIfBack();
    juce::String wantedType() const;

    std::unique_ptr<Program> program;
    juce::String current;
    int lastBlocks = -1;
    juce::uint32 lastBlockTime = 0, openedTime = 0, lastRetry = 0;
    juce::AudioIODevice* lastDevice = nullptr;
};
