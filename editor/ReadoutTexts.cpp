/*
 * Builds the strings of the readouts from plain numbers and flags, keeping no state between calls.
 * Knob texts branch on the parameter ID in valueText, which hands times to milliseconds, cut
 * frequencies to frequency and notes to noteLabel. The information box takes its two lines from
 * delayLine and tempoLine, which share those helpers, so the box and the knob word the same delay
 * alike.
 */
#include "editor/ReadoutTexts.h"

#include "engine/NoteValues.h"
#include "engine/ParameterIds.h"

#include <cmath>

namespace vesk::gui
{
namespace
{
const juce::String gap = "   ";

juce::String milliseconds(float ms)
{
    return juce::String(juce::roundToInt(ms)) + " ms";
}
} // namespace

juce::String ReadoutTexts::noteLabel(float timeValue)
{
    const int index = juce::roundToInt(timeValue);
    // The rounded value is a list index, so 2.6 picks entry 3; a negative index or one at the
    // list's size gives an empty label.
    return juce::isPositiveAndBelow(index, engine::noteValueChoices().size())
               ? engine::noteValueChoices()[index]
               : juce::String();
}

juce::String ReadoutTexts::valueText(const juce::String& paramId, float value, bool syncShown,
                                     float displayDelayMs)
{
    if (paramId == engine::ParameterIds::time)
        return syncShown ? noteLabel(value) + gap + milliseconds(displayDelayMs)
                         : milliseconds(displayDelayMs);

    if (paramId == engine::ParameterIds::offset)
    {
        // Without this case 0.3 would read "+0 %".
        if (std::abs(value) < 0.5f)
            return "0 %";
        // Only the plus needs adding, as a negative number brings its own sign: 12.4 gives "+12
        // %", -12.4 gives "-12 %".
        return (value > 0.0f ? "+" : "") + juce::String(juce::roundToInt(value)) + " %";
    }

    if (paramId == engine::ParameterIds::lowcut || paramId == engine::ParameterIds::highcut)
        return frequency(value);

    return juce::String(juce::roundToInt(value)) + " %";
}

juce::String ReadoutTexts::frequency(float hz)
{
    // 1234 gives "1.23 kHz" and 12345 gives "12.3 kHz".
    if (hz >= 1000.0f)
        return juce::String(static_cast<double>(hz) / 1000.0, hz < 10000.0f ? 2 : 1) + " kHz";
    return juce::String(juce::roundToInt(hz)) + " Hz";
}

juce::String ReadoutTexts::delayLine(float displayDelayMs)
{
    return milliseconds(displayDelayMs);
}

juce::String ReadoutTexts::tempoLine(bool syncShown, float timeValue, float displayBpm,
                                     engine::TempoSource source)
{
    if (!syncShown)
        return "FREE";
    const char* from = source == engine::TempoSource::host     ? "  HOST"
                       : source == engine::TempoSource::tapped ? "  TAP"
                       : source == engine::TempoSource::typed  ? "  SET"
                                                               : "";
    // A typed tempo shows as typed, to a tenth ("97.5"); the others in whole beats per minute.
    const double tenths = std::round(static_cast<double>(displayBpm) * 10.0) / 10.0;
    // Rounding to tenths comes before the whole-number test, so a typed 120.04 reads "120", not
    // "120.0".
    const auto bpm = source == engine::TempoSource::typed && tenths != std::floor(tenths)
                         ? juce::String(tenths, 1)
                         : juce::String(juce::roundToInt(displayBpm));
    return noteLabel(timeValue) + gap + bpm + " BPM" + from;
}
} // namespace vesk::gui
