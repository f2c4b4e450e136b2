/*
 * Converts float values to display text and typed text back to floats; reading splits the text
 * into a leading number and a lower-cased remainder, which picks the scale or rejects the text.
 */
#include "engine/ValueTexts.h"

#include "settings/DecimalNumber.h"

#include <cmath>

namespace vesk::engine
{
juce::String ValueTexts::toText(float value)
{
    // Rounded first, so that 99.96 reads "100" rather than "100.0".
    const double tenths = std::round(static_cast<double>(value) * 10.0) / 10.0;
    // The whole number comes from the value itself, since rounding twice would turn 101.46 into
    // 101.5 and then 102.
    if (std::abs(tenths) >= 100.0)
        return juce::String(juce::roundToInt(value));
    const auto text = juce::String(tenths, 1);
    // -0.04 rounds to negative zero, which would show its sign.
    return text == "-0.0" ? juce::String("0.0") : text;
}

std::optional<float> ValueTexts::fromText(const juce::String& text, const juce::String& unit)
{
    int used = 0;
    const auto number = settings::DecimalNumber::readPrefix(text, used);
    if (!number || !std::isfinite(*number))
        return std::nullopt;

    // What follows the number: nothing, the unit, or a scaled form of it.
    const auto rest = text.substring(used).trim().toLowerCase();
    const auto base = unit.toLowerCase();
    double scale = 1.0;
    if (rest.isEmpty() || rest == base)
        scale = 1.0;
    else if (base == "hz" && (rest == "khz" || rest == "k"))
        scale = 1000.0;
    else if (base == "ms" && rest == "s")
        scale = 1000.0;
    else
        return std::nullopt;

    const double value = *number * scale;
    // The bound keeps the cast below within float's range.
    if (!std::isfinite(value) || std::abs(value) > 1.0e30)
        return std::nullopt;
    return static_cast<float>(value);
}
} // namespace vesk::engine
