#pragma once

#include "panels/OverlayPanel.h"

namespace vesk::engine
{
class DelayProcessor;
}

namespace vesk::gui
{
// Window size and tooltips: the two machine settings. Every change is saved at once and handed
// to the editor, which rescales and switches its tooltips.
class SettingsPanel : public OverlayPanel
{
public:
    explicit SettingsPanel(engine::DelayProcessor& owner);
    ~SettingsPanel() override;

    std::function<void()> onSettingsChanged;

    // Fills both controls from the processor without reporting a change.
    void refreshFromSettings();

    void layoutContent(juce::Rectangle<int> area) override;
    void paintContent(juce::Graphics& g, juce::Rectangle<int> area) override;

    juce::ComboBox& getWindowSizeBox() { return windowSizeBox; }
    juce::ToggleButton& getTooltipsToggle() { return tooltipsToggle; }

private:
    void applyChanges();

    engine::DelayProcessor& processor;
    juce::ComboBox windowSizeBox;
    juce::ToggleButton tooltipsToggle{"Show tooltips"};
    bool updating = false;
};
} // namespace vesk::gui
