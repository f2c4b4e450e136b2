#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// The FILTER diagram: the combined response of the two loop filters as they would be at 48 kHz.
// It repaints only when a cutoff changes.
class FilterCurve : public juce::Component
{
public:
    FilterCurve();

    void show(float lowCutHz, float highCutHz);
    void paint(juce::Graphics& g) override;

    void paintFilterDisplay(juce::Graphics& g, juce::Rectangle<float> area) const;

private:
    float lowCut = 120.0f, highCut = 7000.0f;
};
} // namespace vesk::gui
