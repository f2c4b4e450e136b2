#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// The value text under (or beside) one knob, in the style of its kind. It repaints only when the
// text or the highlight changes.
class ValueReadout : public juce::Component
{
public:
    enum class Style
    {
        big,     // TIME and FEEDBACK: the value under the knob
        mixLine, // MIX: "MIX  " and the value on one line
        caption  // every other knob: the value line of its caption, brighter while hovered
    };

    // `centre` and `radius` are the knob's, in design units; the component places itself.
    ValueReadout(Style style, juce::Point<float> centre, float radius);

    void show(const juce::String& text, bool highlighted);
    void paint(juce::Graphics& g) override;

    // The design rectangle of the text.
    juce::Rectangle<float> textArea() const;

private:
    Style style;
    juce::Point<float> centre;
    float radius;
    juce::String text;
    bool highlighted = false;
};
} // namespace vesk::gui
