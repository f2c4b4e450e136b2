#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vesk::settings
{
// Numbers in files and typed texts, read the same on every machine: the C library's readers
// follow the host's locale (a German one reads "0.5" as 0), the framework's reader accepts any
// text and gives 0 for what is not a number. This one takes a decimal number, optionally with a
// sign and an exponent, or "inf"; a value too large for a double is infinite.
struct DecimalNumber
{
    // The number at the start of `text` (after white space) and how many bytes it took; nothing
    // when the text does not start with a number ("nan" is not one).
    static std::optional<double> readPrefix(const juce::String& text, int& charactersUsed);

    // The whole text, apart from white space around it, must be the number.
    static std::optional<double> read(const juce::String& text);
};
} // namespace vesk::settings
