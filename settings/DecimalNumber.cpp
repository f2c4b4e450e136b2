/*
 * Reads decimal numbers by first scanning the text by hand and then converting just the matched
 * part with std::from_chars. The scan decides what counts as a number and how much of the text it
 * takes; the conversion supplies the value. isHuge settles what from_chars reports only as out of
 * range. read builds on readPrefix and refuses anything but white space after the number.
 */
#include "settings/DecimalNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vesk::settings
{
namespace
{
bool isDigit(juce::juce_wchar c)
{
    // ASCII digits only, since from_chars understands no others.
    return c >= '0' && c <= '9';
}

// Whether a decimal number too large or too small for a double is the large kind: its order of
// magnitude (the digits before the point, or minus the zeros after it, plus the exponent) is
// above zero.
bool isHuge(const std::string& number)
{
    const auto e = number.find_first_of("eE");
    const auto mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos)
    {
        size_t k = e + 1;
        const bool down = k < number.size() && number[k] == '-';
        if (k < number.size() && (number[k] == '-' || number[k] == '+'))
            ++k;
        // Stops once the exponent reaches a million, so a digit string of any length cannot
        // overflow it.
        for (; k < number.size() && exponent < 1000000; ++k)
            exponent = exponent * 10 + (number[k] - '0');
        exponent = down ? -exponent : exponent;
    }
    const auto digits = mantissa[0] == '-' ? mantissa.substr(1) : mantissa;
    const auto point = std::min(digits.find('.'), digits.size());
    const auto whole = digits.substr(0, point);
    const auto fraction = point < digits.size() ? digits.substr(point + 1) : std::string();
    long long magnitude = -1000000; // zero
    if (const auto first = whole.find_first_not_of('0'); first != std::string::npos)
        magnitude = static_cast<long long>(whole.size() - first);
    else if (const auto firstFraction = fraction.find_first_not_of('0'); firstFraction != std::string::npos)
        magnitude = -static_cast<long long>(firstFraction);
    // "123e400" gives 3 + 400, which is huge; "0.001e-400" gives -2 - 400, which is tiny.
    return magnitude + exponent > 0;
}
} // namespace

std::optional<double> DecimalNumber::readPrefix(const juce::String& text, int& charactersUsed)
{
    charactersUsed = 0;
    int i = 0;
    const int length = text.length();
    // Reading past the end yields 0, which matches no test below, so the scans stop there without
    // bounds checks of their own.
    auto at = [&](int k) { return k < length ? text[k] : juce::juce_wchar(0); };
    while (juce::CharacterFunctions::isWhitespace(at(i)))
        ++i;
    const int start = i;
    const bool negative = at(i) == '-';
    if (at(i) == '-' || at(i) == '+')
        ++i;

    // The longer word is tried first; otherwise "infinity" would match as "inf" and read would
    // refuse the remaining "inity".
    for (const char* word : {"infinity", "inf"})
        if (text.substring(i, i + static_cast<int>(strlen(word))).equalsIgnoreCase(word))
        {
            charactersUsed = i + static_cast<int>(strlen(word));
            return negative ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
        }

    int digits = 0;
    while (isDigit(at(i)))
        ++i, ++digits;
    if (at(i) == '.')
    {
        ++i;
        while (isDigit(at(i)))
            ++i, ++digits;
    }
    // Digits on either side of the point will do: "5." and ".5" are numbers, a lone "." or "-" is
    // not. charactersUsed is still 0 here.
    if (digits == 0)
        return std::nullopt;
    if (at(i) == 'e' || at(i) == 'E')
    {
        // The exponent is looked at through k and taken only if a digit follows, so "2em" reads as
        // 2 with one character used.
        int k = i + 1;
        if (at(k) == '-' || at(k) == '+')
            ++k;
        if (isDigit(at(k)))
        {
            while (isDigit(at(k)))
                ++k;
            i = k;
        }
    }

    // Counted from the start of the text, so leading white space and the sign are included: "
    // -1.5x" gives 5.
    charactersUsed = i;

    // Converted by the standard library's locale-free reader; the framework's reader overflows
    // an int on a long exponent. Out of range means infinity or zero, by the size of the number.
    auto number = text.substring(start, i).toStdString();
    // from_chars accepts a leading minus but not a plus.
    if (!number.empty() && number[0] == '+')
        number.erase(0, 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
    {
        // from_chars leaves value untouched when out of range, so the sign has to be put back
        // here: "-1e999" becomes minus infinity.
        value = isHuge(number) ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -value : value;
    }
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

std::optional<double> DecimalNumber::read(const juce::String& text)
{
    int used = 0;
    const auto value = readPrefix(text, used);
    // "1.5 " is accepted, while "1.5 dB" leaves "dB" and is refused.
    if (!value || text.substring(used).trim().isNotEmpty())
        return std::nullopt;
    return value;
}
} // namespace vesk::settings
