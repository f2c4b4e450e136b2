#pragma once

#include "engine/TempoSource.h"

#include <juce_core/juce_core.h>

namespace vesk::gui
{
// The texts of the editor's live readouts: the value under each knob and the two lines of the
// echo display's information box.
struct ReadoutTexts
{
    // The note label for a raw `time` value, or empty outside the list.
    static juce::String noteLabel(float timeValue);

    // The value under a knob, by parameter ID. TIME shows the delay the engine applies, with the
    // note value in front while the knob is in sync mode.
    static juce::String valueText(const juce::String& paramId, float value, bool syncShown,
                                  float displayDelayMs);

    // 440 Hz, 1000 Hz, 1.00 kHz, 12.3 kHz: the branch is chosen before rounding.
    static juce::String frequency(float hz);

    static juce::String delayLine(float displayDelayMs);
    // With SYNC on the note value, the tempo and where it comes from ("HOST", or VESK's own:
    // "TAP" or "SET"; nothing for the fallback); with SYNC off "FREE" alone, as no tempo is used.
    static juce::String tempoLine(bool syncShown, float timeValue, float displayBpm,
                                  engine::TempoSource source);
};
} // namespace vesk::gui
