/*
 * Connects the window size box and the tooltips toggle to the machine settings held by the
 * processor. refreshFromSettings copies the settings into the controls, and applyChanges goes the
 * other way: it stores both values, saves them, then calls onSettingsChanged. The updating flag
 * keeps the first from triggering the second.
 */
#include "panels/SettingsPanel.h"

#include "engine/DelayProcessor.h"
#include "look/Palette.h"
#include "look/Text.h"

namespace vesk::gui
{
namespace
{
// Each percentage is also its item's ID in the box, so no table is needed to turn a selection back
// into a scale. JUCE reserves ID 0 for "nothing selected", so 0 may not appear here.
constexpr int windowSizes[] = {75, 90, 100, 115, 130, 150};

juce::String percentText(int percent)
{
    return juce::String(percent) + " %";
}
} // namespace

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
    // While this is set applyChanges returns at once, so filling the controls can neither save nor
    // report half-filled values.
    updating = true;
    windowSizeBox.clear(juce::dontSendNotification);
    for (int percent : windowSizes)
        windowSizeBox.addItem(percentText(percent), percent);

    // A scale from a hand-edited file (1.2, say) is offered as one more choice.
    const int current = juce::roundToInt(processor.machineSettings.uiScale * 100.0f);
    // A scale of 1.2 gives ID 120, which is not in the list, and is added after 150 %. ID 0 cannot
    // be an item.
    if (current != 0 && windowSizeBox.indexOfItemId(current) < 0)
        windowSizeBox.addItem(percentText(current), current);

    windowSizeBox.setSelectedId(current, juce::dontSendNotification);
    tooltipsToggle.setToggleState(processor.machineSettings.showTooltips, juce::dontSendNotification);
    updating = false;
}

void SettingsPanel::applyChanges()
{
    if (updating)
        return;

    // An ID of 0 means no selection and leaves the scale as it was; 115 becomes 1.15.
    if (const int id = windowSizeBox.getSelectedId(); id > 0)
        processor.machineSettings.uiScale = static_cast<float>(id) * 0.01f;
    processor.machineSettings.showTooltips = tooltipsToggle.getToggleState();
    // The new values are stored and saved before the callback runs, so a listener that reads the
    // settings sees them.
    processor.saveMachineSettings();

    if (onSettingsChanged)
        onSettingsChanged();
}

void SettingsPanel::layoutContent(juce::Rectangle<int> area)
{
    const int boxWidth = juce::jmin(area.getWidth(), 140);
    const int boxHeight = juce::jmin(area.getHeight(), 34);
    windowSizeBox.setBounds(area.getRight() - boxWidth, area.getY(), boxWidth, boxHeight);

    // With enough height the box takes 0 to 34 and the toggle 48 to 82. paintContent repeats these
    // distances as fixed numbers (34 for the label, 96 for the note), so change both together.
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

    g.setColour(dimColour.brighter(0.5f));
    g.setFont(makeFont(12.5f, false, 0.0f));
    g.drawFittedText(
        "These settings belong to this computer: they are saved outside your DAW project and apply to "
        "every instance of VESK.",
        juce::Rectangle<int>(area.getX(), area.getY() + 96, area.getWidth(), 60),
        juce::Justification::topLeft, 6);
}
} // namespace vesk::gui
