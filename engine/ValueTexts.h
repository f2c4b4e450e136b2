#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vesk::engine
{
// The texts a host shows for the float parameters, and the reading of what a user types there.
// The number is given in the parameter's unit, which the host shows beside it from the label, so
// the text carries no unit of its own: one decimal below 100, whole numbers from 100 on
// ("299.9999695" ms reads "300", 30.0000019 % reads "30.0"). Typed text may carry the unit or
// not: "300", "300 ms", "0.3 s", "7 kHz", "7000Hz", "55 %".
struct ValueTexts
{
    static juce::String toText(float value);

    // The value a text means in `unit`, or nothing when it is not a finite number (with an
    // optional unit that fits).
    static std::optional<float> fromText(const juce::String& text, const juce::String& unit);
};
} // namespace vesk::engine
