#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// The box in the echo display's upper right: the delay the engine applies and the tempo line.
// It repaints only when a text changes. A double-click on it asks to type the delay time.
class EchoInfoBox : public juce::Component, public juce::SettableTooltipClient
{
public:
    EchoInfoBox();

    void show(const juce::String& delayLine, const juce::String& tempoLine);
    void paint(juce::Graphics& g) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    std::function<void()> onDoubleClick;

    // The box itself, in design units.
    static juce::Rectangle<float> boxArea();

private:
    juce::String delayText, tempoText;
};
} // namespace vesk::gui
