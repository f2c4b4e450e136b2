/*
 * Shows the processor's machine settings in two controls and writes changes back.
 * refreshFromSettings goes from the settings to the controls; applyChanges goes the other way,
 * saves, tells the owner and renews the note about the fit. The `updating` flag keeps the first
 * from setting off the second. The constructor fills the controls before windowFit can be set, so
 * the owner has to refresh again after setting it for the too-large marks to appear.
 */
#include "panels/SettingsPanel.h"

#include "engine/DelayProcessor.h"
#include "look/Palette.h"
#include "look/Text.h"

namespace vesk::gui
{
namespace
{
juce::String percentText(int percent)
{
    return juce::String(percent) + " %";
}

// Wide enough for a size marked as too large.
constexpr int windowSizeBoxWidth = 190;
} // namespace

const char* const SettingsPanel::description =
    "These settings belong to this computer: they are saved outside your DAW project and apply to "
    "every instance of VESK.";

SettingsPanel::SettingsPanel(engine::DelayProcessor& owner)
    : OverlayPanel("SETTINGS", 520, 290), processor(owner)
{
    addAndMakeVisible(windowSizeBox);
    addAndMakeVisible(tooltipsToggle);
    windowSizeBox.onChange = [this] { applyChanges(); };
    tooltipsToggle.onClick = [this] { applyChanges(); };
    refreshFromSettings();
}

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::refreshFromSettings()
{
    // While this is set applyChanges returns at once, so half-filled controls can't be written
    // back and saved.
    updating = true;
    windowSizeBox.clear(juce::dontSendNotification);

    // Every size is offered; those larger than this screen say so.
    const auto fit = windowFit ? windowFit() : WindowFit();
    auto add = [&](int percent)
    {
        const bool fits = fit.fits(static_cast<float>(percent) * 0.01f);
        // The percentage doubles as the item id, so applyChanges turns the selection straight into
        // a scale: id 115 becomes 1.15.
        windowSizeBox.addItem(percentText(percent) + (fits ? "" : "  (too large)"), percent);
    };
    for (int percent : WindowFit::sizes)
        add(percent);

    // A scale from a hand-edited file (1.2, say) is offered as one more choice.
    const float saved = processor.machineSettings.uiScale;
    const int current = juce::roundToInt(saved * 100.0f);
    // A saved 1.2 gives 120, which is added after 150. A scale that rounds to 0 is left out, as 0
    // can't be an item id.
    if (current != 0 && windowSizeBox.indexOfItemId(current) < 0)
        add(current);

    updateFitNote(fit);

    windowSizeBox.setSelectedId(current, juce::dontSendNotification);
    tooltipsToggle.setToggleState(processor.machineSettings.showTooltips, juce::dontSendNotification);
    updating = false;
}

void SettingsPanel::updateFitNote(const WindowFit& fit)
{
    const float saved = processor.machineSettings.uiScale;
    const float shown = fit.scaleFor(saved);
    // Exact comparison works because scaleFor hands back the saved value itself when it fits. With
    // 1.5 saved and room for 1.15, the note names 150 % and 115 %. A saved scale at or below the
    // smallest offered comes back unchanged too, so it gets no note even when it is too large.
    fitNote = shown == saved ? juce::String()
                             : percentText(juce::roundToInt(saved * 100.0f)) +
                                   " does not fit this screen: VESK opens at " +
                                   percentText(juce::roundToInt(shown * 100.0f)) + " here.";
    repaint();
}

void SettingsPanel::applyChanges()
{
    if (updating)
        return;

    // Id 0 means nothing is selected; the saved scale then stays as it is while the tooltip choice
    // is still stored.
    if (const int id = windowSizeBox.getSelectedId(); id > 0)
        processor.machineSettings.uiScale = static_cast<float>(id) * 0.01f;
    processor.machineSettings.showTooltips = tooltipsToggle.getToggleState();
    processor.saveMachineSettings();

    // Called once the new values are stored and saved, so the callback can read them from the
    // processor.
    if (onSettingsChanged)
        onSettingsChanged();
    // The fit is asked for after the callback, which may have resized or moved the window. The
    // marks in the list are renewed only by refreshFromSettings.
    updateFitNote(windowFit ? windowFit() : WindowFit());
}

// The box ends at 34 and the toggle runs from 48 to 82. The label in paintContent uses the same 34
// and noteAreas starts at 96, so these numbers have to change together.
void SettingsPanel::layoutContent(juce::Rectangle<int> area)
{
    const int boxWidth = juce::jmin(area.getWidth(), windowSizeBoxWidth);
    const int boxHeight = juce::jmin(area.getHeight(), 34);
    windowSizeBox.setBounds(area.getRight() - boxWidth, area.getY(), boxWidth, boxHeight);

    auto rest = area.withTrimmedTop(boxHeight);
    rest.removeFromTop(juce::jmin(rest.getHeight(), 14));
    tooltipsToggle.setBounds(rest.getX(), rest.getY(), area.getWidth(), juce::jmin(rest.getHeight(), 34));
}

void SettingsPanel::paintContent(juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour(textColour);
    g.setFont(makeFont(13.5f, false, 0.0f));
    g.drawText("Window size", juce::Rectangle<int>(area.getX(), area.getY(), area.getWidth(), 34),
               juce::Justification::centredLeft, true);

    const auto notes = noteAreas(area);
    if (fitNote.isNotEmpty())
    {
        g.setColour(textColour);
        drawWrappedText(g, makeFont(12.5f, false, 0.0f), fitNote, notes.fit, juce::Justification::topLeft);
    }
    g.setColour(dimColour.brighter(0.5f));
    drawWrappedText(g, makeFont(12.5f, false, 0.0f), description, notes.description,
                    juce::Justification::topLeft);
}

// In a full-size card 66 remain below the toggle. Without a fit note the description gets 60; with
// one, the note takes 24 and the description 42. The controls don't move, so a changed note needs
// only a repaint.
SettingsPanel::NoteAreas SettingsPanel::noteAreas(juce::Rectangle<int> area) const
{
    // Below the toggle; the note on the window size, when there is one, above the other.
    auto rest = area.toFloat().withTrimmedTop(juce::jmin(96.0f, static_cast<float>(area.getHeight())));
    NoteAreas notes;
    if (fitNote.isNotEmpty())
        notes.fit = rest.removeFromTop(juce::jmin(24.0f, rest.getHeight()));
    notes.description = rest.withHeight(juce::jmin(60.0f, rest.getHeight()));
    return notes;
}
} // namespace vesk::gui
