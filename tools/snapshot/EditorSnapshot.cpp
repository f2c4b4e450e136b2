/*
 * Draws the plugin's editor into an image without a host or running audio. A processor gets the
 * requested parameters and runs one silent block, then the values the editor displays are set by
 * hand on its public fields. The editor's own ticking is stopped and its animation advanced a
 * fixed number of steps, so the picture depends on the request and not on timing. Hover state,
 * panel and menu are applied last, just before the image is taken.
 */
#include "EditorSnapshot.h"

#include "FixedTempoPlayHead.h"
#include "ParameterSettings.h"
#include "ToolError.h"
#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"

namespace vesk::tools
{
namespace
{
using engine::DelayProcessor;

// One silent block through the engine publishes the tempo and delay of these settings.
void publishFromEngine(DelayProcessor& processor, std::optional<float> bpm)
{
    FixedTempoPlayHead head(bpm);
    processor.setPlayHead(&head);
    processor.prepareToPlay(48000.0, 64);
    juce::AudioBuffer<float> block(2, 64);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock(block, midi);
    // The play head is a local, so the processor must let go of its pointer before this function
    // returns.
    processor.setPlayHead(nullptr);
}

// Four values in the order input left, input right, output left, output right.
void publishPeaks(DelayProcessor& processor, const float* peaks)
{
    processor.inputPeaks[0] = peaks[0];
    processor.inputPeaks[1] = peaks[1];
    processor.outputPeaks[0] = peaks[2];
    processor.outputPeaks[1] = peaks[3];
}
} // namespace

juce::Image renderEditorSnapshot(const SnapshotRequest& request)
{
    DelayProcessor processor;
    for (const auto& [id, value] : request.settings)
        applyParameterSetting(processor.parameters, id, value);

    publishFromEngine(processor, request.bpm);
    // Set after the engine's block, which publishes a delay of its own and would overwrite this
    // one.
    if (request.delayMs)
        processor.displayDelayMs = *request.delayMs;

    // The picture must not depend on this computer's settings file.
    processor.machineSettings.uiScale = request.scale;
    processor.machineSettings.showTooltips = true;

    auto editor = std::make_unique<gui::DelayEditor>(processor);
    editor->stopTicking(); // ticks are advanced here, one by one

    for (int tick = 0; tick < request.ticks; ++tick)
    {
        // Ticks count from 0, so an onset at or past request.ticks does not appear. Several at the
        // same tick each raise the count, and the last one's level stays.
        for (const auto& [at, level] : request.onsets)
            if (at == tick)
            {
                processor.onsetLevel = level;
                ++processor.onsetCount;
            }
        publishPeaks(processor, request.peaks);
        ++processor.blocksProcessed; // as if audio ran: the editor shows what was published
        editor->advanceAnimation(0.025f);
    }

    editor->getLogoButton().isHovered = request.hoverLogo;

    // An empty name opens no panel; any other unknown name is an error.
    if (request.panel == "settings")
    {
        editor->getSettingsPanel().refreshFromSettings();
        editor->getSettingsPanel().setVisible(true);
    }
    else if (request.panel == "about")
        editor->getAboutPanel().setVisible(true);
    else if (request.panel.isNotEmpty())
        throw ToolError(("unknown panel '" + request.panel + "' (settings or about)").toStdString());

    if (request.menu)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            throw ToolError("--menu needs a display (run it under xvfb-run)");
        editor->getLogoButton().onClick();
    }

    // The image is the editor's bounds times the scale: 400 by 300 at scale 2 gives 800 by 600
    // pixels. Menus are dismissed afterwards, while the editor they were opened from still exists.
    const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, request.scale);
    juce::PopupMenu::dismissAllActiveMenus();
    return image;
}
} // namespace vesk::tools
