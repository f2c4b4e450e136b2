#pragma once

#include "panels/OverlayPanel.h"
#include "panels/WindowFit.h"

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

    // The screen the editor is shown on, for marking the sizes that do not fit it; without it,
    // every size fits.
    std::function<WindowFit()> windowFit;

    // Fills both controls from the processor without reporting a change.
    void refreshFromSettings();

    // The note at the bottom, and where the two notes lie in the content area.
    static const char* const description;
    struct NoteAreas
    {
        juce::Rectangle<float> fit, description;
    };
    NoteAreas noteAreas(juce::Rectangle<int> area) const;

    void layoutContent(juce::Rectangle<int> area) override;
    void paintContent(juce::Graphics& g, juce::Rectangle<int> area) override;

    juce::ComboBox& getWindowSizeBox() { return windowSizeBox; }
    // The line that tells a saved size does not fit this screen, and the one the editor took
    // instead; empty while the saved one fits.
    const juce::String& getFitNote() const { return fitNote; }
    juce::ToggleButton& getTooltipsToggle() { return tooltipsToggle; }

private:
    void applyChanges();
    void updateFitNote(const WindowFit& fit);

    engine::DelayProcessor& processor;
    juce::ComboBox windowSizeBox;
    juce::ToggleButton tooltipsToggle{"Show tooltips"};
    juce::String fitNote;
    bool updating = false;
};
} // namespace vesk::gui
