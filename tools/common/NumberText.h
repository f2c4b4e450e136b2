#pragma once

#include "ToolError.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <optional>
#include <string>

namespace vesk::tools
{
// The whole text must be a finite number: "12abc", "" and "nan" are not numbers.
inline std::optional<double> parseNumberText(const juce::String& text)
{
    const auto chars = text.trim().toStdString();
    if (chars.empty())
        return std::nullopt;
    try
    {
        size_t used = 0;
        const double v = std::stod(chars, &used);
        if (used != chars.size() || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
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
