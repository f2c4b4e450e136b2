#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// The box in the echo display's upper right: the delay the engine applies and the tempo line.
// It repaints only when a text changes. A double-click on it asks to type the delay time, one on
// the tempo line the tempo.
class EchoInfoBox : public juce::Component, public juce::SettableTooltipClient
{
public:
    EchoInfoBox();

    void show(const juce::String& delayLine, const juce::String& tempoLine);
    const juce::String& getTempoText() const { return tempoText; }
    void paint(juce::Graphics& g) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    std::function<void()> onDoubleClick;
    // A double-click on the tempo line, where it is set.
    std::function<void()> onTempoDoubleClick;

    // The box itself and its tempo line, in design units.
    static juce::Rectangle<float> boxArea();
    static juce::Rectangle<float> tempoLineArea();

private:
    juce::String delayText, tempoText;
};
} // namespace vesk::gui
