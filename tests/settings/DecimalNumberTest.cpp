// Numbers read from files and typed texts: the same on every machine, and nothing that is not a
// number taken for one.
#include "settings/DecimalNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using vesk::settings::DecimalNumber;

// Covers the two ways of reading a number: read accepts a text only if all of it is one number,
// apart from surrounding spaces, while readPrefix takes the number at the start and reports how
// many characters it used. Values beyond the range of a double become infinity or zero and still
// count as numbers.
TEST(DecimalNumber, ReadsWholeTextsAsNumbersOrNothing)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Enough digits to leave the range of a double: a 1 followed by them is 1e400.
    const std::string zeros(400, '0');
    const struct
    {
        std::string text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},
        {" 2 ", 2.0},
        {"+3", 3.0},
        {"-0.25", -0.25},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {".5", 0.5},
        {"5.", 5.0},
        {"inf", inf},
        {"-Infinity", -inf},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        {"0." + zeros + "1", 0.0},
        {"1" + zeros, inf},
        {"0.000" + zeros + "e500", 0.0},
        {"1e99999999999999999999", inf},
        {"nan", {}},
        {"abc", {}},
        {"", {}},
        {"12abc", {}},
        {"0x10", {}},
        {"1e", {}},
        {"--1", {}},
        {".", {}},
        {"1.2.3", {}},
    };
    for (const auto& c : cases)
    {
        const auto v = DecimalNumber::read(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << "'" << c.text << "'";
        if (v)
        {
            // Compared exactly, which also works for the infinities.
            EXPECT_EQ(*v, *c.value) << "'" << c.text << "'";
        }
    }
}

TEST(DecimalNumber, ReadsTheNumberAtTheStartAndSaysHowFarItWent)
{
    const struct
    {
        const char* text;
        double value;
        // Leading spaces count, so "  7k" uses 3. An exponent without digits does not, so "1e"
        // uses 1.
        int used;
    } cases[] = {
        {"300 ms", 300.0, 3}, {"  7k", 7.0, 3}, {"1e", 1.0, 1}, {"2.5e+1Hz", 25.0, 6}, {"0x10", 0.0, 1}};
    for (const auto& c : cases)
    {
        // No valid count is -1, so a call that left it untouched would show.
        int used = -1;
        const auto v = DecimalNumber::readPrefix(c.text, used);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    int used = -1;
    EXPECT_FALSE(DecimalNumber::readPrefix("ms 300", used).has_value());
    EXPECT_EQ(used, 0);
}
