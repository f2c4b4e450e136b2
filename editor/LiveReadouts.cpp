// DelayEditor: the 40 Hz tick that follows the engine, and the value texts.
#include "editor/DelayEditor.h"

#include "editor/Readouts.h"
#include "engine/DelayProcessor.h"

namespace vesk::gui
{
void DelayEditor::timerCallback()
{
    if (!rendererChosen)
        rendererChosen = chooseRenderer();
    advanceAnimation(0.025f);
}

EchoAnimation::Inputs DelayEditor::echoInputs() const
{
    return {delayProcessor.onsetCount.load(), delayProcessor.onsetLevel.load(),
            juce::jmax(delayProcessor.displayDelayMs.load() * 0.001f, 0.02f),
            value(engine::ParameterIds::feedback) * 0.01f, value(engine::ParameterIds::mix) * 0.01f};
}

void DelayEditor::advanceAnimation(float dt)
{
    // Host automation or a loaded state may have switched sync behind the editor's back.
    if ((value(engine::ParameterIds::sync) > 0.5f) != syncShown)
        attachTimeKnob();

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

    repaint();
}

juce::String DelayEditor::knobValueText(const Knob& knob) const
{
    return Readouts::valueText(knob.paramId, value(knob.paramId.toRawUTF8()), syncShown,
                               delayProcessor.displayDelayMs.load());
}
} // namespace vesk::gui
