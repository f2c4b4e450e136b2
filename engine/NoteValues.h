#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vesk::engine
{
inline constexpr int numNoteValues = 12;
inline constexpr int defaultNoteValueIndex = 6; // "1/8D"

// "1/32" .. "1/1", grouped by base value (plain, dotted, then the next value's triplet).
const juce::StringArray& noteValueChoices();

// Length of a note value in quarter-note beats; out-of-range indices take the nearest entry.
double noteValueBeats(int index);

// The `time` index as the audio code reads it from the raw value: nearest, halves to even, clamped.
int noteValueIndexFromRaw(float rawValue);

// The index of a typed note value: a label in any case and spacing ("1/8D", "1/8 d", "1/4t"), with
// "dotted" and "triplet" spelt out if wished; nothing for any other text.
std::optional<int> noteValueIndexFromText(const juce::String& text);
} // namespace vesk::engine
