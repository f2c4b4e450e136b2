#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace vesk::gui
{
// A rounded metal-rimmed switch bar of equal segments. The on/off states belong to the owner: the
// plaque asks `isOn` when it paints and reports presses through `onClick`, and the right button
// through `onContextMenu` where the owner set it.
//
// Each segment is a switch of its own for the keyboard and for screen readers: an invisible
// child that takes the focus (on a press and with Tab), hands its keys to `onKey`, and reports
// itself as a toggle with its state. The focused segment carries the focus mark.
class Plaque : public juce::Component, public juce::SettableTooltipClient
{
public:
    Plaque();
    ~Plaque() override;

    juce::StringArray items;
    std::function<bool(int)> isOn;
    std::function<void(int)> onClick;
    std::function<void(int)> onContextMenu;
    // A key on the focused segment; true when the owner used it.
    std::function<bool(int, const juce::KeyPress&)> onKey;
    // Segments that act when pressed and keep no state (TAP): buttons, not switches, to screen
    // readers. `isOn` then lights one while it acts.
    bool momentary = false;

    // Repaints when a segment's state is not what the plaque last showed: the states belong to
    // the owner, who calls this when they may have changed behind its back.
    void refresh();

    // The focusable stand-in of a segment, or null (there is one per item once the plaque is
    // added to its parent or laid out).
    juce::Component* getSegment(int index) const;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

    // The segment under an x position; the hit grid spans the whole width.
    int segmentAt(float x) const;

private:
    class Segment;
    bool segmentOn(int index) const { return isOn && isOn(index); }
    void makeSegments();

    int hoveredIndex = -1;
    std::vector<std::unique_ptr<Segment>> segments;
    std::vector<bool> shownOn;
};
} // namespace vesk::gui
