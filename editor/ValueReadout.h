#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// The value text under (or beside) one knob, in the style of its kind. It repaints only when the
// text or the highlight changes. A double-click on it asks to type a value.
class ValueReadout : public juce::Component, public juce::SettableTooltipClient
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
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    std::function<void()> onDoubleClick;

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
