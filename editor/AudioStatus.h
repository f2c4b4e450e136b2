#pragma once

#include <juce_core/juce_core.h>

namespace vesk::gui
{
// What a program around the editor knows about its own audio device. The standalone program
// installs one (it opens the sound card itself); the plug-ins have a host for that and install
// none. Message thread only.
class AudioStatus
{
public:
    virtual ~AudioStatus() = default;

    // One line for the user while no audio runs, and why; empty while it does.
    virtual juce::String problem() const = 0;

    // Shows the program's audio settings.
    virtual void openAudioSettings() = 0;
};
} // namespace vesk::gui
