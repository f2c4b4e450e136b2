/*
 * Formats readout values as free functions without state. valueText picks the format by parameter
 * ID and leaves the cut frequencies to suite::formatHz. The time readout and delayLine share one
 * millisecond format, while tempoLine takes its note from noteLabel.
 */
#include "editor/Readouts.h"

#include "engine/Parameters.h"
#include "look/Text.h"

namespace readouts
{
namespace
{
const juce::String gap = "   ";

juce::String milliseconds(float ms)
{
    return juce::String(juce::roundToInt(ms)) + " ms";
}
} // namespace

juce::String noteLabel(float timeValue)
{
    const int index = juce::roundToInt(timeValue);
    return juce::isPositiveAndBelow(index, noteValueChoices().size()) ? noteValueChoices()[index]
                                                                      : juce::String();
}

juce::String valueText(const juce::String& paramId, float value, bool syncShown, float displayDelayMs)
{
    if (paramId == paramIds::time)
        return syncShown ? noteLabel(value) + gap + milliseconds(displayDelayMs)
                         : milliseconds(displayDelayMs);

    if (paramId == paramIds::offset)
    {
        // Values that would round to zero get no sign: 0.3 reads "0 %", while 3.2 reads "+3 %".
        if (std::abs(value) < 0.5f)
            return "0 %";
        return (value > 0.0f ? "+" : "") + juce::String(juce::roundToInt(value)) + " %";
    }

    if (paramId == paramIds::lowcut || paramId == paramIds::highcut)
        return suite::formatHz(value);

    return juce::String(juce::roundToInt(value)) + " %";
}

juce::String delayLine(float displayDelayMs)
{
    return milliseconds(displayDelayMs);
}

juce::String tempoLine(bool syncShown, float timeValue, float displayBpm)
{
    // "FREE" replaces just the note label; the tempo follows in both modes, in whole beats per
    // minute.
    return (syncShown ? noteLabel(timeValue) : juce::String("FREE")) + gap +
           juce::String(juce::roundToInt(displayBpm)) + " BPM";
}
} // namespace readouts
