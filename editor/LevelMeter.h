#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// The IN or OUT meter: a label and two rows of segments. It repaints only when the number of
// lit segments of a row changes.
class LevelMeter : public juce::Component
{
public:
    explicit LevelMeter(const juce::String& label);

    void show(const float levels[2]);
    void paint(juce::Graphics& g) override;

private:
    juce::String label;
    float levels[2]{};
    int lit[2]{};
};
} // namespace vesk::gui
