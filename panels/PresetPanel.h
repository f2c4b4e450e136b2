#pragma once

#include "panels/OverlayPanel.h"

namespace vesk::gui
{
// The questions of the preset menu, over the editor: a name for a preset (and the folder it goes
// in), or a yes to replacing or deleting one. CLOSE, Escape or a click beside the card is no; the
// action button (or Return in the name field) is the answer. An error stays on the card, so the
// user can try again.
class PresetPanel : public OverlayPanel
{
public:
    PresetPanel();
    ~PresetPanel() override;

    // A name, offered as `name`; with `folders` ("" for the top, then the sub-folders) a folder as
    // well, `folder` chosen first.
    void askForName(const juce::String& panelTitle, const juce::String& action, const juce::String& name,
                    const juce::StringArray& folders, const juce::String& folder);
    void askToConfirm(const juce::String& panelTitle, const juce::String& question,
                      const juce::String& action);
    void showError(const juce::String& message);

    // The answer: the name and folder typed and chosen (empty for a question).
    std::function<void(const juce::String& name, const juce::String& folder)> onAnswer;

    void layoutContent(juce::Rectangle<int> area) override;
    void paintContent(juce::Graphics& g, juce::Rectangle<int> area) override;

    juce::TextEditor& getNameField() { return nameField; }
    juce::ComboBox& getFolderBox() { return folderBox; }
    juce::TextButton& getActionButton() { return actionButton; }
    const juce::String& getError() const { return error; }
    const juce::String& getQuestion() const { return question; }

private:
    void answer();

    juce::TextEditor nameField;
    juce::ComboBox folderBox;
    juce::TextButton actionButton;
    juce::StringArray folderPaths;
    juce::String question, error;
};
} // namespace vesk::gui
