#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// The current preset's name with its changed mark, between a previous and a next button. A press
// on the name opens the preset menu (the owner's); the arrows step through the presets. With the
// keyboard focus, Left and Right step and Return or the space bar open the menu; screen readers
// hear it as a button named after the preset.
class PresetBar : public juce::Component, public juce::SettableTooltipClient
{
public:
    PresetBar();

    std::function<void()> onPrevious, onNext, onMenu;

    // What the bar shows; it repaints only when that changes.
    void show(const juce::String& name, bool changed);
    const juce::String& shownName() const { return name; }
    bool showsChanged() const { return changed; }

    enum class Zone
    {
        previous,
        name,
        next
    };
    Zone zoneAt(float x) const;

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType) override { repaint(); }
    void focusLost(FocusChangeType) override { repaint(); }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    static constexpr float arrowWidth = 22.0f;

private:
    juce::String name;
    bool changed = false;
    int hovered = -1; // a Zone, or -1
};
} // namespace vesk::gui
