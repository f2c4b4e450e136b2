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
    presetPanel.setBounds(getLocalBounds());
    presetBar.setBounds(EditorLayout::presetBarBounds);
    slotSwitch.setBounds(EditorLayout::slotSwitchBounds);
    copyButton.setBounds(EditorLayout::copyButtonBounds);
    plaque.setBounds(EditorLayout::plaqueBounds());
    tapPlaque.setBounds(EditorLayout::tapBounds());
    audioStatusBar.setBounds(AudioStatusBar::area());
    for (auto& knob : knobs)
        knob.slider.setBounds(EditorLayout::knobBounds(knob.centreX, knob.centreY, knob.radius, knob.big));

    inputMeterView.setBounds(EditorLayout::inMeterArea.toNearestInt());
    outputMeterView.setBounds(EditorLayout::outMeterArea.toNearestInt());
    tapeDiagram.setBounds(EditorLayout::tapeDiagramArea().toNearestInt());
    filterCurve.setBounds(EditorLayout::filterDiagramArea().toNearestInt());
}

void DelayEditor::setScaleFactor(float newScale)
{
    // The framework's wrappers pass the host's display scale here (and again whenever it
    // changes); the user's window size comes on top of it.
    hostScale = newScale > 0.0f ? newScale : 1.0f;
    applyScale();
}

WindowFit DelayEditor::windowFit() const
{
    return WindowFit::forComponent(*this, hostScale);
}

void DelayEditor::applyScale()
{
    // A saved size larger than this screen opens at the largest one that fits; the setting stays.
    const float saved = juce::jlimit(settings::MachineSettings::minScale, settings::MachineSettings::maxScale,
                                     delayProcessor.machineSettings.uiScale);
    juce::AudioProcessorEditor::setScaleFactor(hostScale * windowFit().scaleFor(saved));
}

void DelayEditor::applyMachineSettings()
{
    // The whole editor is scaled; every coordinate inside stays in design units.
    applyScale();
    setSize(EditorLayout::designWidth, EditorLayout::designHeight);
    tooltipWindow.setTipsShown(delayProcessor.machineSettings.showTooltips);
}
} // namespace vesk::gui
