// DelayEditor: the tick, 40 a second, that follows the engine, and what it hands on to the live parts.
#include "editor/DelayEditor.h"

#include "editor/EditorLayout.h"
#include "editor/ReadoutTexts.h"
#include "engine/DelayProcessor.h"
#include "engine/DelayTime.h"
#include "look/Surfaces.h"

namespace vesk::gui
{
namespace
{
// Without a block for this many ticks (200 ms) the published values are stale: a standalone
// without an audio device, or a host that stopped calling.
constexpr int staleAfterTicks = 8;
} // namespace

void DelayEditor::tick()
{
    if (!rendererChosen)
        rendererChosen = chooseRenderer();
    advanceAnimation(static_cast<float>(AnimationClock::tickMs / 1000.0));
}

EchoAnimation::Inputs DelayEditor::echoInputs() const
{
    return {delayProcessor.onsetCount.load(), delayProcessor.onsetLevel.load(),
            juce::jmax(delayMsShown * 0.001f, 0.02f), value(engine::ParameterIds::feedback) * 0.01f,
            value(engine::ParameterIds::mix) * 0.01f};
}

void DelayEditor::followPublishedTimes()
{
    const int blocks = delayProcessor.blocksProcessed.load();
    if (blocks != lastBlockCount)
    {
        lastBlockCount = blocks;
        ticksWithoutBlocks = 0;
    }
    else if (ticksWithoutBlocks < staleAfterTicks)
        ++ticksWithoutBlocks;

    // The last tempo a block used; without blocks, VESK's own tempo as it is now (the user may
    // tap or type one while no audio runs), unless a host's was the last.
    bpmShown = delayProcessor.displayBpm.load();
    tempoSourceShown = delayProcessor.displayTempoSource.load();
    if (blocks > 0 && ticksWithoutBlocks < staleAfterTicks)
    {
        delayMsShown = delayProcessor.displayDelayMs.load();
        return;
    }
    if (tempoSourceShown != engine::TempoSource::host)
    {
        const auto own = delayProcessor.ownTempo.get();
        bpmShown = own.source == engine::OwnTempo::Source::none
                       ? static_cast<float>(engine::DelayProcessor::fallbackBpm)
                       : own.bpm;
        tempoSourceShown = engine::OwnTempo::sourceOf(own);
    }

    // What the engine would apply to the next block.
    const double rate = delayProcessor.getSampleRate() > 0.0 ? delayProcessor.getSampleRate() : 48000.0;
    const double samples =
        engine::leftDelaySamples(engine::isOn(value(engine::ParameterIds::sync)),
                                 engine::noteValueIndexFromRaw(value(engine::ParameterIds::time)),
                                 value(engine::ParameterIds::timems), bpmShown, rate);
    delayMsShown = static_cast<float>(samples / rate * 1000.0);
}

void DelayEditor::advanceAnimation(float dt)
{
    // Host automation or a loaded state may have switched sync behind the editor's back.
    if ((value(engine::ParameterIds::sync) > 0.5f) != syncShown)
        attachTimeKnob();
    followParameters();

    followPublishedTimes();
    echo.advance(dt, echoInputs());

    // A rise shows at once; a fall decays by 0.88 a tick.
    for (size_t ch = 0; ch < 2; ++ch)
    {
        for (auto [meter, peaks] : {std::pair{inputMeter, delayProcessor.inputPeaks},
                                    std::pair{outputMeter, delayProcessor.outputPeaks}})
        {
            const float p = engine::PeakHold::take(peaks[ch]);
            meter[ch] = p > meter[ch] ? p : meter[ch] * 0.88f + p * 0.12f;
        }
    }

    if (audioStatus != nullptr)
        audioStatusBar.show(audioStatus->problem());

    followGlow();
    refreshViews();
    refreshPresetViews();
}

void DelayEditor::followParameters()
{
    // A host's change reaches the knobs through their attachments, from another thread only at
    // the framework's next message; the switches are asked when the plaque paints. Both show it
    // at this tick, wherever the pointer is.
    for (auto& knob : knobs)
    {
        auto& slider = knob.slider;
        const auto* parameter = slider.getParameter();
        if (parameter == nullptr || slider.isInGesture() || slider.isMouseButtonDown())
            continue;
        const double shown = parameter->convertFrom0to1(parameter->getValue());
        if (slider.getValue() != shown)
            slider.setValue(shown, juce::dontSendNotification);
    }
    plaque.refresh();
    tapPlaque.refresh();
}

void DelayEditor::followGlow()
{
    // The backdrop lies under everything: when the glow changes it, the whole window repaints
    // (every part then copies its cache); otherwise only the glowing parts over it. The glow's
    // look follows in the steps the pacer allows, all of it at once.
    const auto glowNow = GlowLook::at(echo.glow, echo.clock);
    if (glowPacer.shouldFollow(glowNow.distanceTo(glowShown)))
    {
        const auto before = glowShown;
        glowShown = glowNow;
        if (backdrop.setShading(glowShown.darkening, glowShown.veins))
        {
            // Everywhere but under the echo display, which hides the backdrop (its edge rows
            // included, for window scales that cut a pixel).
            const auto& band = EditorLayout::screenArea;
            repaint(juce::Rectangle<float>(0.0f, 0.0f, band.getWidth(), band.getY() + 1.0f)
                        .getSmallestIntegerContainer());
            repaint(juce::Rectangle<float>(0.0f, band.getBottom() - 1.0f, band.getWidth(),
                                           static_cast<float>(getHeight()) - band.getBottom() + 1.0f)
                        .getSmallestIntegerContainer());
        }
        if (glowShown.logoLight != before.logoLight)
            repaint(logoGlowBounds(EditorLayout::logoArea).getSmallestIntegerContainer());
        if (glowShown.sectionRing != before.sectionRing)
        {
            repaint(EditorLayout::tapeArea.getSmallestIntegerContainer());
            repaint(EditorLayout::filterArea.getSmallestIntegerContainer());
        }
    }
}

void DelayEditor::refreshViews()
{
    inputMeterView.show(inputMeter);
    outputMeterView.show(outputMeter);

    const float delaySeconds = juce::jmax(delayMsShown * 0.001f, 0.02f);
    const float fb = value(engine::ParameterIds::feedback) * 0.01f;
    const bool pingPong = value(engine::ParameterIds::pingpong) > 0.5f;
    tapeDiagram.show({delaySeconds, fb, value(engine::ParameterIds::offset) * 0.01f, pingPong});
    filterCurve.show(value(engine::ParameterIds::lowcut), value(engine::ParameterIds::highcut));
    echoDisplay.show({fb, value(engine::ParameterIds::mix) * 0.01f, pingPong, delaySeconds, bpmShown,
                      glowShown.hallShade});
    echoDisplay.getInfoBox().show(
        ReadoutTexts::delayLine(delayMsShown),
        ReadoutTexts::tempoLine(syncShown, value(engine::ParameterIds::time), bpmShown, tempoSourceShown));
    refreshReadouts();
}

void DelayEditor::refreshReadouts()
{
    for (size_t i = 0; i < knobs.size(); ++i)
        if (readouts[i] != nullptr)
            readouts[i]->show(knobValueText(knobs[i]), knobs[i].slider.isMouseOverOrDragging());
}

juce::String DelayEditor::knobValueText(const Knob& knob) const
{
    return ReadoutTexts::valueText(knob.paramId, value(knob.paramId.toRawUTF8()), syncShown, delayMsShown);
}
} // namespace vesk::gui
