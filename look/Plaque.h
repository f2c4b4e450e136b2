#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// A rounded metal-rimmed switch bar of equal segments. The on/off states belong to the owner: the
// plaque asks `isOn` when it paints and reports presses through `onClick`.
class Plaque : public juce::Component, public juce::SettableTooltipClient
{
public:
    Plaque();
    ~Plaque() override;

    juce::StringArray items;
    std::function<bool(int)> isOn;
    std::function<void(int)> onClick;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    // The segment under an x position; the hit grid spans the whole width.
    int segmentAt(float x) const;

private:
    bool segmentOn(int index) const { return isOn && isOn(index); }

    int hoveredIndex = -1;
};
} // namespace vesk::gui
