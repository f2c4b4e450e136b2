// DelayEditor: placing the children in design units and applying the machine settings.
#include "editor/DelayEditor.h"

#include "editor/EditorLayout.h"
#include "engine/DelayProcessor.h"
#include "settings/MachineSettings.h"

namespace vesk::gui
{
void DelayEditor::resized()
{
    logoButton.setBounds(EditorLayout::logoArea.toNearestInt());
    settingsPanel.setBounds(getLocalBounds());
    aboutPanel.setBounds(getLocalBounds());
    plaque.setBounds(EditorLayout::plaqueBounds());
    for (auto& knob : knobs)
        knob.slider.setBounds(EditorLayout::knobBounds(knob.centreX, knob.centreY, knob.radius, knob.big));
}

void DelayEditor::applyMachineSettings()
{
    // The whole editor is scaled; every coordinate inside stays in design units.
    setScaleFactor(juce::jlimit(settings::MachineSettings::minScale, settings::MachineSettings::maxScale,
                                delayProcessor.machineSettings.uiScale));
    setSize(EditorLayout::designWidth, EditorLayout::designHeight);

    // Switched off, the window stays but waits for ever.
    tooltipWindow.setMillisecondsBeforeTipAppears(delayProcessor.machineSettings.showTooltips ? 700
                                                                                              : 1000000000);
}
} // namespace vesk::gui
