// DelayEditor: the logo menu, the reset of all parameters and the hosting of the panels.
#include "editor/DelayEditor.h"

#include "engine/DelayProcessor.h"

namespace vesk::gui
{
namespace
{
enum MenuItem
{
    settingsItem = 1,
    resetItem = 3,
    aboutItem = 4,
    undoItem = 5,
    redoItem = 6,
    highQualitySaturationItem = 7
};
} // namespace

void DelayEditor::showLogoMenu()
{
    juce::PopupMenu menu;
    menu.addItem(settingsItem, "Settings...");
    menu.addSeparator();
    const auto& history = delayProcessor.editHistory;
    menu.addItem(undoItem, history.canUndo() ? "Undo " + history.undoName() : juce::String("Undo"),
                 history.canUndo());
    menu.addItem(redoItem, history.canRedo() ? "Redo " + history.redoName() : juce::String("Redo"),
                 history.canRedo());
    menu.addItem(resetItem, "Reset all parameters");
    menu.addSeparator();
    menu.addItem(highQualitySaturationItem, "High-quality saturation", true,
                 delayProcessor.isHighQualitySaturation());
    menu.addSeparator();
    menu.addItem(aboutItem, "About VESK...");
    menu.setLookAndFeel(&panelLook); // the framework would give a parented menu its default look

    // Inside the editor, not as a desktop window, so that it stays in the host's plug-in window.
    const auto options =
        juce::PopupMenu::Options().withTargetComponent(&logoButton).withParentComponent(this);
    menu.showMenuAsync(options,
                       [safe = juce::Component::SafePointer<DelayEditor>(this)](int result)
                       {
                           if (safe != nullptr)
                               safe->handleMenuResult(result);
                       });
}

void DelayEditor::handleMenuResult(int itemId)
{
    switch (itemId)
    {
    case settingsItem:
        settingsPanel.refreshFromSettings();
        showPanel(settingsPanel);
        break;
    case resetItem:
        resetAllParameters();
        attachTimeKnob();
        repaint();
        break;
    case aboutItem:
        showPanel(aboutPanel);
        break;
    case undoItem:
        undo();
        break;
    case redoItem:
        redo();
        break;
    case highQualitySaturationItem:
        delayProcessor.setHighQualitySaturation(!delayProcessor.isHighQualitySaturation());
        break;
    default:
        break; // dismissed
    }
}

void DelayEditor::resetAllParameters()
{
    // One gesture per parameter, so the host records each as its own automation change; one
    // step in the history. The sound goes back to the defaults; how the track uses VESK (the dry
    // signal on a send) stays.
    finishKnobGestures();
    std::vector<engine::EditHistory::Change> defaults;
    for (const auto& row : engine::parameterTable())
        if (auto* ranged = delayProcessor.parameters.getParameter(row.id); ranged != nullptr && row.inPresets)
            defaults.push_back(engine::EditHistory::Change::toPlain(*ranged, engine::plainDefault(*ranged)));
    delayProcessor.editHistory.perform("Reset all parameters", defaults);
}

void DelayEditor::showPanel(OverlayPanel& panel)
{
    settingsPanel.setVisible(&panel == &settingsPanel);
    aboutPanel.setVisible(&panel == &aboutPanel);
    presetPanel.setVisible(&panel == &presetPanel);
    panel.setBounds(getLocalBounds());
    panel.toFront(true);
    panel.grabKeyboardFocus(); // so that Escape reaches it
}

void DelayEditor::hidePanels()
{
    settingsPanel.setVisible(false);
    aboutPanel.setVisible(false);
    presetPanel.setVisible(false);
    repaint();
}
} // namespace vesk::gui
