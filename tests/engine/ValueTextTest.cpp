// The value texts a host shows for the float parameters and the reading of what a user types in
// the host's field, both through the framework's parameter objects, as a host reaches them.
#include "ParameterSettings.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using vesk::tools::setPlainValue;

namespace
{
// The reference is taken without a check, and getParameter returns null for an unknown id, so the
// ids in the tables below must match the processor's spelling exactly.
juce::RangedAudioParameter& parameter(DelayProcessor& p, const char* id)
{
    return *p.parameters.getParameter(id);
}
} // namespace

TEST(ValueTexts, HostsShowTheValueAUserSetNotItsRoundTripNoise)
{
    // The value goes through the normalised range first, as it does in a host.
    const struct
    {
        const char* id;
        float plain;
        // One decimal below 100 and none from 100 up, chosen after rounding: 99.97 with one
        // decimal would become 100.0, so it shows as 100.
        const char* text;
    } cases[] = {
        {"timems", 300, "300"},      {"timems", 1, "1.0"},      {"timems", 55.5f, "55.5"},
        {"timems", 99.97f, "100"},   {"timems", 2000, "2000"},  {"mix", 30, "30.0"},
        {"feedback", 40, "40.0"},    {"width", 100, "100"},     {"lowcut", 120, "120"},
        {"lowcut", 20, "20.0"},      {"highcut", 7000, "7000"}, {"highcut", 20000, "20000"},
        {"offset", -12.5f, "-12.5"}, {"offset", 0, "0.0"},      {"offset", 50, "50.0"},
        {"duck", 0, "0.0"},
    };
    DelayProcessor p;
    for (const auto& c : cases)
    {
        setPlainValue(p.parameters, c.id, c.plain);
        EXPECT_EQ(parameter(p, c.id).getCurrentValueAsText(), c.text) << c.id << " " << c.plain;
    }
    // The last timems row left 2000 in the parameter, so a limit of two characters keeps the first
    // two digits, 20.
    EXPECT_EQ(parameter(p, "timems").getText(parameter(p, "timems").getValue(), 2), "20")
        << "a host's length limit";
}

TEST(ValueTexts, TypedTextIsReadWithOrWithoutItsUnit)
{
    const struct
    {
        const char* id;
        const char* text;
        // In the parameter's own unit: 0.3 s is 300 ms and 7k is 7000 Hz. 5000 stops at the end of
        // the range, 2000. Text that is no finite number with a fitting unit gives the default, as
        // "lots", "nan" and "7 ms" for a frequency do.
        float plain;
    } cases[] = {
        {"timems", "300", 300},    {"timems", "300 ms", 300},    {"timems", " 45.5ms ", 45.5f},
        {"timems", "0.3 s", 300},  {"timems", "5000", 2000},     {"highcut", "7 kHz", 7000},
        {"highcut", "7k", 7000},   {"highcut", "7000 Hz", 7000}, {"highcut", "12500hz", 12500},
        {"mix", "55 %", 55},       {"mix", "55%", 55},           {"offset", "-12.5 %", -12.5f},
        {"mix", "lots", 30},       {"mix", "nan", 30},           {"mix", "", 30},
        {"highcut", "7 ms", 7000}, {"timems", "12abc", 300},     {"feedback", "inf", 40},
    };
    DelayProcessor p;
    for (const auto& c : cases)
    {
        auto& param = parameter(p, c.id);
        // getValueForText answers in 0..1 and does not set the parameter, so no row affects the
        // next. The tolerance takes up the rounding on the way back to plain units.
        EXPECT_NEAR(param.convertFrom0to1(param.getValueForText(c.text)), c.plain, 1e-2f)
            << c.id << " '" << c.text << "'";
    }
}

TEST(ValueTexts, WhatAHostShowsReadsBackAsTheSameText)
{
    DelayProcessor p;
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    juce::Random random(3);
    for (auto* id : ParameterIds::all)
    {
        auto& param = parameter(p, id);
        // The switches and the note value are not float parameters; the two tests below cover
        // their texts.
        if (dynamic_cast<juce::AudioParameterFloat*>(&param) == nullptr)
            continue;
        for (int i = 0; i < 200; ++i)
        {
            const float normalised = random.nextFloat();
            const auto shown = param.getText(normalised, 0);
            const auto withUnit = shown + " " + param.getLabel();
            // Texts are compared, not values, because showing rounds: 55.53 shows as 55.5 and
            // reads back as 55.5, which must show as 55.5 again.
            EXPECT_EQ(param.getText(param.getValueForText(shown), 0), shown) << id;
            EXPECT_EQ(param.getText(param.getValueForText(withUnit), 0), shown) << id << " " << withUnit;
        }
    }
}

TEST(ValueTexts, BooleansAndTheNoteValueKeepTheFrameworksTexts)
{
    DelayProcessor p;
    EXPECT_EQ(parameter(p, "sync").getCurrentValueAsText(), "On");
    EXPECT_EQ(parameter(p, "pingpong").getCurrentValueAsText(), "Off");
    EXPECT_EQ(parameter(p, "time").getCurrentValueAsText(), "1/8D");
}

TEST(ValueTexts, TypedNoteValuesAreReadInAnyCaseAndSpacing)
{
    const struct
    {
        const char* text;
        // The position in the list of note values, from 0 for 1/32 to 11 for 1/1. It is a float
        // because convertFrom0to1 returns one.
        float index;
    } cases[] = {
        {"1/8D", 6},        {"1/8d", 6},        {" 1/8 D ", 6}, {"1/4T", 7}, {"1/4 t", 7},  {"1/1", 11},
        {"1/16 dotted", 3}, {"1/8 triplet", 4}, {"1/32", 0},    {"1/5", 6},  {"375 ms", 6}, {"", 6},
        {"1/8DD", 6},
    };
    DelayProcessor p;
    auto& time = parameter(p, "time");
    for (const auto& c : cases)
        EXPECT_EQ(time.convertFrom0to1(time.getValueForText(c.text)), c.index)
            << "'" << c.text << "' (not a note value: the default, 1/8D)";
}
