/*
 * Builds a delay processor and its editor for one request, brings both into the requested state
 * and returns the editor's picture as an image. Preset, settings and own tempo go into the
 * processor first, then a silent block lets the engine publish from them, and the editor shows the
 * published values as it is advanced tick by tick. Panels, menus, focus and typed entries come
 * after the ticks, just before the picture is taken. Helpers turn names from the request into
 * controls or areas, and an unknown name ends in a ToolError.
 */
#include "EditorSnapshot.h"

#include "FixedTempoPlayHead.h"
#include "NumberText.h"
#include "ParameterSettings.h"
#include "ToolError.h"
#include "editor/DelayEditor.h"
#include "editor/EditorLayout.h"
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
    // The sample rate and block size have to be set before processBlock; the buffer below holds
    // the same 64 samples per channel that are announced here.
    processor.prepareToPlay(48000.0, 64);
    juce::AudioBuffer<float> block(2, 64);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock(block, midi);
    // The play head is a local object, so the processor must let go of its address before this
    // function returns.
    processor.setPlayHead(nullptr);
}

// Searches the knobs in order and returns -1 when none matches, so callers must test the result
// before using it as an index.
int knobIndexOf(gui::DelayEditor& editor, const juce::String& id)
{
    // The TIME knob is "time" whichever of the two it shows.
    const auto knobId = id == engine::ParameterIds::timems ? juce::String(engine::ParameterIds::time) : id;
    for (int i = 0; i < gui::DelayEditor::numKnobs; ++i)
        if (editor.getKnob(i).paramId == knobId)
            return i;
    return -1;
}

int switchIndexOf(const juce::String& id)
{
    for (size_t i = 0; i < gui::DelayEditor::switchIds.size(); ++i)
        if (id == gui::DelayEditor::switchIds[i])
            return static_cast<int>(i);
    return -1;
}

// Tries the fixed names first, then knobs, then switches. The result refers to a component that
// belongs to the editor, so it is valid only as long as the editor is.
juce::Component& controlNamed(gui::DelayEditor& editor, const juce::String& id)
{
    if (id == "logo")
        return editor.getLogoButton();
    if (id == "tap")
        return *editor.getTapControl().getSegment(0);
    if (const int knob = knobIndexOf(editor, id); knob >= 0)
        return editor.getKnobSlider(knob);
    if (const int segment = switchIndexOf(id); segment >= 0)
        return *editor.getPlaque().getSegment(segment);
    throw ToolError(("no control for '" + id + "' (a knob's parameter ID, sync, pingpong, dry, tap or logo)")
                        .toStdString());
}

// Called before a step that opens a menu or a window, so that a run without a display ends with an
// error naming the option responsible.
void requireDisplay(const char* option)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        throw ToolError(std::string(option) + " needs a display (run it under xvfb-run)");
}

// VESK's own tempo from "tap=BPM" or "set=BPM".
void setOwnTempo(DelayProcessor& processor, const juce::String& text)
{
    // "tap=120" gives the source "tap" and the number 120. Without "=" the source is the whole
    // text and the number text is empty.
    const auto source = text.upToFirstOccurrenceOf("=", false, false);
    const auto bpm = parseNumberText(text.fromFirstOccurrenceOf("=", false, false));
    const auto kind = source == "tap" ? engine::OwnTempo::Source::tapped : engine::OwnTempo::Source::typed;
    // The order of these tests matters: the source and the number are checked before *bpm is read,
    // so text with another source never reaches the processor. A tempo that set() refuses gives
    // the same error.
    if ((source != "tap" && source != "set") || !bpm || !processor.ownTempo.set(kind, *bpm))
        throw ToolError(("--own-tempo takes tap=BPM or set=BPM, above 20 and below 999, not '" + text + "'")
                            .toStdString());
}

// The line of a program without audio, as the standalone shows it.
struct FixedAudioStatus final : gui::AudioStatus
{
    juce::String text;
    juce::String problem() const override { return text; }
    void openAudioSettings() override {}
};

// A named part of the editor, in design units.
juce::Rectangle<float> designArea(const juce::String& name)
{
    using Layout = gui::EditorLayout;
    const auto& screen = Layout::screenArea;
    const auto whole = juce::Rectangle<float>(0.0f, 0.0f, Layout::designWidth, Layout::designHeight);
    if (name == "top") // down to the switches
        return whole.withBottom(static_cast<float>(Layout::plaqueBounds().getY()));
    // Only the top edge moves, down to the bottom of the switches; the other three edges stay
    // those of the screen.
    if (name == "screen") // below the switches that straddle its top edge
        return screen.withTop(static_cast<float>(Layout::plaqueBounds().getBottom()));
    if (name == "tape")
        return Layout::tapeArea;
    if (name == "filter")
        return Layout::filterArea;
    if (name == "controls")
        return whole.withTop(screen.getBottom());
    throw ToolError(("unknown area '" + name + "' (top, screen, tape, filter or controls)").toStdString());
}

void publishPeaks(DelayProcessor& processor, const float* peaks)
{
    // The order is that of the request: input left, input right, output left, output right.
    processor.inputPeaks[0] = peaks[0];
    processor.inputPeaks[1] = peaks[1];
    processor.outputPeaks[0] = peaks[2];
    processor.outputPeaks[1] = peaks[3];
}
} // namespace

juce::Image renderEditorSnapshot(const SnapshotRequest& request)
{
    DelayProcessor processor;
    if (request.preset.isNotEmpty())
    {
        // A negative index means no such preset, and it must be caught before the cast to size_t,
        // which would turn it into a huge index.
        const int index = engine::findFactoryPreset(request.preset);
        if (index < 0)
            throw ToolError(("no factory preset '" + request.preset + "'").toStdString());
        processor.loadPreset(engine::factoryPresets()[static_cast<size_t>(index)].preset());
    }
    // Applied after the preset, so a setting replaces the preset's value, and in request order, so
    // the last of several settings for one parameter is applied last.
    for (const auto& [id, value] : request.settings)
        applyParameterSetting(processor.parameters, id, value);
    processor.setHighQualitySaturation(request.highQualitySaturation);

    if (request.ownTempo.isNotEmpty())
        setOwnTempo(processor, request.ownTempo);
    // The own tempo has to be in place by now for this block to take it into account. A requested
    // delay is written afterwards, because the block publishes a delay of its own.
    publishFromEngine(processor, request.bpm);
    if (request.delayMs)
        processor.displayDelayMs = *request.delayMs;

    // The picture must not depend on this computer's settings file.
    processor.machineSettings.uiScale = request.scale;
    processor.machineSettings.showTooltips = true;

    // Declared before the editor, so it is destroyed after it. If a later step throws, the editor
    // is gone before the status object whose address it was given.
    FixedAudioStatus audio;
    audio.text = request.audioProblem;
    auto editor = std::make_unique<gui::DelayEditor>(processor);
    editor->stopTicking(); // ticks are advanced here, one by one
    if (audio.text.isNotEmpty())
        editor->setAudioStatus(&audio);

    // Ticks count from 0 and an onset is stored before its own tick is animated. With ticks = 3
    // the loop runs 0, 1 and 2, so an onset at tick 3 does not appear. Two onsets at the same tick
    // raise the count by two, but the level of the later one is what remains.
    for (int tick = 0; tick < request.ticks; ++tick)
    {
        for (const auto& [at, level] : request.onsets)
            if (at == tick)
            {
                processor.onsetLevel = level;
                ++processor.onsetCount;
            }
        // Written again for every tick, so each step of the animation starts from the requested
        // levels.
        publishPeaks(processor, request.peaks);
        ++processor.blocksProcessed; // as if audio ran: the editor shows what was published
        // The step is fixed rather than measured from a clock, which keeps the result repeatable:
        // 40 ticks add up to 1.0.
        editor->advanceAnimation(0.025f);
    }

    editor->getLogoButton().isHovered = request.hoverLogo;

    if (request.panel == "settings")
    {
        editor->getSettingsPanel().refreshFromSettings();
        editor->getSettingsPanel().setVisible(true);
    }
    else if (request.panel == "about")
        editor->getAboutPanel().setVisible(true);
    else if (request.panel.isNotEmpty())
        throw ToolError(("unknown panel '" + request.panel + "' (settings or about)").toStdString());

    if (request.menu || request.presetMenu)
    {
        // The logo menu wins when both menus are requested, in the error text as well as in the
        // choice below.
        requireDisplay(request.menu ? "--menu" : "--preset-menu");
        if (request.menu)
            editor->getLogoButton().onClick();
        else
            editor->getPresetBar().onMenu();
    }

    // An unknown area name throws here, before the editor is put into a window. The area stays in
    // design units until the picture exists.
    const auto cut =
        request.area.isEmpty() ? std::optional<juce::Rectangle<float>>() : designArea(request.area);

    // The keyboard focus needs the editor in a window; the picture is taken the same way.
    if (request.focus.isNotEmpty() || request.entry.isNotEmpty())
    {
        requireDisplay(request.focus.isNotEmpty() ? "--focus" : "--entry");
        editor->addToDesktop(0);
        editor->setVisible(true);
    }
    if (request.focus.isNotEmpty())
        controlNamed(*editor, request.focus).grabKeyboardFocus();
    if (request.entry.isNotEmpty())
    {
        if (request.entry == "tempo")
            editor->openTempoEntry();
        else
        {
            // "readout" is not a parameter ID: it opens the field of knob 0 with the second
            // argument true, while other names are looked up among the knobs.
            const int knob = request.entry == "readout" ? 0 : knobIndexOf(*editor, request.entry);
            if (knob < 0)
                throw ToolError(("no knob for '" + request.entry + "'").toStdString());
            editor->openValueEntry(knob, request.entry == "readout");
        }
        auto& field = editor->getValueEntry().getTextEditor();
        if (request.entryText.isNotEmpty())
        {
            // The false argument sets the text without sending a text-change message.
            field.setText(request.entryText, false);
            field.moveCaretToEnd();
        }
        if (request.entryReturn)
            editor->getValueEntry().apply();
    }
    if (request.controlMenu.isNotEmpty())
    {
        requireDisplay("--control-menu");
        if (request.controlMenu == "tap")
            editor->showTapMenu();
        else if (const int segment = switchIndexOf(request.controlMenu); segment >= 0)
            editor->showSwitchMenu(segment);
        else if (const int knob = knobIndexOf(*editor, request.controlMenu); knob >= 0)
            editor->showKnobMenu(knob);
        else
            throw ToolError(("no control for '" + request.controlMenu + "'").toStdString());
    }

    // Menus, the entry field and the audio line must still be in place here; they are taken down
    // only after the image has been made.
    const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, request.scale);
    juce::PopupMenu::dismissAllActiveMenus();
    editor->getValueEntry().cancel();
    editor->setAudioStatus(nullptr);
    if (!cut)
        return image;
    // Design units become pixels, rounded outwards so that no partly covered pixel is lost. At
    // scale 1.5 an edge at 101 falls on 151.5: a top edge moves to 151, a bottom edge to 152.
    return image.getClippedImage((*cut * request.scale).getSmallestIntegerContainer());
}
} // namespace vesk::tools
