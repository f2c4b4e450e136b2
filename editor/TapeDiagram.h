#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// The TAPE diagram: the first eight repeats of each channel on a time axis. It repaints only
// when what it pictures changes.
class TapeDiagram : public juce::Component
{
public:
    struct Taps
    {
        float delaySeconds = 0.02f; // never below 20 ms
        float feedback = 0.0f;      // 0..1
        float offset = 0.0f;        // -0.5..0.5
        bool pingPong = false;
        bool operator==(const Taps& o) const
        {
            return delaySeconds == o.delaySeconds && feedback == o.feedback && offset == o.offset &&
                   pingPong == o.pingPong;
        }
    };

    TapeDiagram();

    void show(const Taps& taps);
    void paint(juce::Graphics& g) override;

    void paintTapeDisplay(juce::Graphics& g, juce::Rectangle<float> area) const;

private:
    void drawTap(juce::Graphics& g, juce::Rectangle<float> area, float span, float midY, float time,
                 float level, bool lower) const;

    Taps taps;
};
} // namespace vesk::gui
