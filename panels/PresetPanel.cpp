/*
 * Runs one card in two modes: asking for a name and folder, or asking for confirmation. askForName
 * and askToConfirm load the mode's state and then lay out and repaint; a non-empty `question` is
 * what tells layoutContent and paintContent which mode it is. The button and Return both end in
 * answer, which reports through onAnswer and leaves the card open. The receiver can then close it,
 * or call showError and let the user try again.
 */
#include "panels/PresetPanel.h"

#include "engine/Preset.h"
#include "look/Palette.h"
#include "look/Text.h"

namespace vesk::gui
{
PresetPanel::PresetPanel() : OverlayPanel("PRESET", 520, 290)
{
    nameField.setFont(makeFont(14.0f, false, 0.0f));
    nameField.setInputRestrictions(engine::Preset::maxNameLength);
    nameField.setSelectAllWhenFocused(true);
    nameField.onReturnKey = [this] { answer(); };
    // An error goes away with the first edit after it, since it spoke of the old text.
    nameField.onTextChange = [this]
    {
        if (error.isNotEmpty())
        {
            error.clear();
            repaint();
        }
    };
    actionButton.onClick = [this] { answer(); };
    // Added hidden: the two asking methods decide whether they show. The action button serves both
    // modes.
    addChildComponent(nameField);
    addChildComponent(folderBox);
    addAndMakeVisible(actionButton);
}

PresetPanel::~PresetPanel() = default;

void PresetPanel::askForName(const juce::String& panelTitle, const juce::String& action,
                             const juce::String& name, const juce::StringArray& folders,
                             const juce::String& folder)
{
    setCardTitle(panelTitle);
    // Has to be cleared before resized() below, or layoutContent would still lay out the
    // confirmation.
    question.clear();
    error.clear();
    actionButton.setButtonText(action);
    nameField.setText(name, false);
    nameField.setVisible(true);
    folderPaths = folders;
    folderBox.clear(juce::dontSendNotification);
    // Item ids start at 1 because a ComboBox uses 0 for no selection. The box keeps the order of
    // folderPaths, so an item's index also finds its path: "" shows as "Presets", "Bass" as
    // "Presets / Bass".
    for (int i = 0; i < folders.size(); ++i)
        folderBox.addItem(folders[i].isEmpty() ? juce::String("Presets") : "Presets / " + folders[i], i + 1);
    // A folder that is not in the list gives -1, which becomes the first entry.
    folderBox.setSelectedItemIndex(juce::jmax(0, folders.indexOf(folder)), juce::dontSendNotification);
    folderBox.setVisible(!folders.isEmpty());
    resized();
    repaint();
}

void PresetPanel::askToConfirm(const juce::String& panelTitle, const juce::String& text,
                               const juce::String& action)
{
    setCardTitle(panelTitle);
    question = text;
    error.clear();
    actionButton.setButtonText(action);
    nameField.setVisible(false);
    folderBox.setVisible(false);
    // The hidden box keeps its old selection; with no paths left, answer still reports an empty
    // folder.
    folderPaths.clear();
    resized();
    repaint();
}

void PresetPanel::showError(const juce::String& message)
{
    error = message;
    repaint();
}

void PresetPanel::answer()
{
    if (!onAnswer)
        return;
    // A StringArray gives an empty string for an index out of range, which covers an empty list.
    // The result is a copy, so the callback may ask the next question and replace folderPaths
    // while using it.
    const auto folder = folderPaths[juce::jmax(0, folderBox.getSelectedItemIndex())];
    // Surrounding spaces are dropped, so a name made only of spaces arrives empty; it is not
    // rejected here.
    onAnswer(nameField.isVisible() ? nameField.getText().trim() : juce::String(), folder);
}

void PresetPanel::layoutContent(juce::Rectangle<int> area)
{
    // A question above the action at the bottom right; or the name, and the folder beside the
    // action below it.
    if (question.isNotEmpty())
    {
        const int button = juce::jmin(area.getWidth(), 110);
        actionButton.setBounds(area.getRight() - button, area.getBottom() - juce::jmin(area.getHeight(), 28),
                               button, juce::jmin(area.getHeight(), 28));
        return;
    }
    // In a content area 460 wide, the name takes the full first row. The second, 40 down, gives
    // 110 to the button, 12 to the gap and 338 to the folder box.
    auto row = area.removeFromTop(juce::jmin(area.getHeight(), 30));
    nameField.setBounds(row);
    area.removeFromTop(juce::jmin(area.getHeight(), 10));
    row = area.removeFromTop(juce::jmin(area.getHeight(), 30));
    const int button = juce::jmin(row.getWidth(), 110);
    actionButton.setBounds(
        row.removeFromRight(button).withSizeKeepingCentre(button, juce::jmin(row.getHeight(), 28)));
    row.removeFromRight(juce::jmin(row.getWidth(), 12));
    folderBox.setBounds(row);
}

void PresetPanel::paintContent(juce::Graphics& g, juce::Rectangle<int> area)
{
    if (question.isNotEmpty())
    {
        g.setColour(textColour);
        g.setFont(makeFont(13.5f, false, 0.0f));
        // The 40 kept free at the bottom clear the button, which is 28 high.
        g.drawFittedText(question, area.withTrimmedBottom(40), juce::Justification::topLeft, 3);
    }
    if (error.isNotEmpty())
    {
        g.setColour(accentColour.brighter(0.4f));
        g.setFont(makeFont(12.5f, false, 0.0f));
        // The name and folder rows end at 70, so the error starts 10 below them.
        g.drawFittedText(error, area.withTrimmedTop(juce::jmin(area.getHeight(), 80)),
                         juce::Justification::topLeft, 3);
    }
}
} // namespace vesk::gui
