#pragma once

#include "ToolError.h"
#include "settings/DecimalNumber.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <optional>

namespace vesk::tools
{
// The whole text must be a finite number: "12abc", "" and "nan" are not numbers. Read the same
// on every machine, whatever its locale.
inline std::optional<double> parseNumberText(const juce::String& text)
{
    const auto v = settings::DecimalNumber::read(text);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// The value of a numeric option, or a ToolError naming the option and its range.
inline double requireNumber(const juce::String& option, const juce::String& text, double low, double high)
{
    const auto v = parseNumberText(text);
    if (!v || *v < low || *v > high)
        throw ToolError((option + " takes a number from " + juce::String(low) + " to " + juce::String(high) +
                         ", not '" + text + "'")
                            .toStdString());
    return *v;
}
} // namespace vesk::tools
