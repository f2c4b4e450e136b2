// DelayEditor: placing the children in design units and applying the machine settings.
#include "editor/DelayEditor.h"

#include "editor/EditorLayout.h"
#include "engine/DelayProcessor.h"
#include "settings/MachineSettings.h"

void DelayEditor::resized()
{
    logoButton.setBounds(layout::logoArea.toNearestInt());
    settingsPanel.setBounds(getLocalBounds());
    aboutPanel.setBounds(getLocalBounds());
    plaque.setBounds(layout::plaqueBounds());
    for (auto& knob : knobs)
        knob.slider.setBounds(layout::knobBounds(knob.centreX, knob.centreY, knob.radius, knob.big));
}

void DelayEditor::applyMachineSettings()
{
    // The whole editor is scaled; every coordinate inside stays in design units.
    setScaleFactor(
        juce::jlimit(machineSettings::minScale, machineSettings::maxScale, delayProcessor.uiScale));
    setSize(layout::designWidth, layout::designHeight);

    // Switched off, the window stays but waits for ever.
    tooltipWindow.setMillisecondsBeforeTipAppears(delayProcessor.showTooltips ? 700 : 1000000000);
}
