#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// The line the editor shows while its program has no audio: what is wrong, and a button to the
// audio settings. Hidden while there is nothing to say.
class AudioStatusBar : public juce::Component
{
public:
    AudioStatusBar();

    std::function<void()> onOpenSettings;

    // Shows `problem`, or hides the bar for an empty one; repaints only on a change.
    void show(const juce::String& problem);
    const juce::String& getProblem() const { return text; }
    juce::TextButton& getSettingsButton() { return settingsButton; }

    // Where it lies in the editor, in design units: in the echo display, under the plaque.
    static juce::Rectangle<int> area();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::String text;
    juce::TextButton settingsButton{"AUDIO SETTINGS"};
};
} // namespace vesk::gui
