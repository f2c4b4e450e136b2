// The texts under the knobs and in the echo display's information box.
#include "editor/ReadoutTexts.h"

#include <gtest/gtest.h>

using namespace vesk::gui;

TEST(ReadoutTexts, KnobValueTextsByParameter)
{
    // The sign of OFFSET is taken after rounding: -0.4 becomes 0 and shows no sign, 0.6 becomes
    // +1. Halves go to the even number, so 30.5 gives 30 and 99.5 gives 100.
    const struct
    {
        const char* id;
        float value;
        const char* text;
    } cases[] = {
        {"offset", -0.4f, "0 %"},
        {"offset", 0.6f, "+1 %"},
        {"offset", -12.4f, "-12 %"},
        {"offset", 12.0f, "+12 %"},
        {"lowcut", 999.6f, "1000 Hz"},
        {"lowcut", 1000.0f, "1.00 kHz"},
        {"highcut", 10000.0f, "10.0 kHz"},
        {"highcut", 7000.0f, "7.00 kHz"},
        {"feedback", 40.0f, "40 %"},
        {"mix", 30.5f, "30 %"},
        {"drive", 99.5f, "100 %"},
        {"width", 100.0f, "100 %"},
        {"duck", 0.0f, "0 %"},
        {"mod", 12.7f, "13 %"},
    };
    // The last two arguments, sync and the engine's delay, matter for `time`; they are the same
    // for every case here and must leave no trace in the text.
    for (const auto& c : cases)
        EXPECT_EQ(ReadoutTexts::valueText(c.id, c.value, true, 300.0f), c.text) << c.id << " " << c.value;
}

TEST(ReadoutTexts, FrequenciesInHertzBelowAThousandThenKilohertz)
{
    // Unit and decimals are chosen from the value before rounding, which shows just below a limit:
    // 999.6 stays in hertz as 1000 Hz, and 9999 keeps the two decimals used below 10000, as 10.00
    // kHz, where 10000 itself gets one.
    const std::pair<float, const char*> cases[] = {
        {440.0f, "440 Hz"},    {999.6f, "1000 Hz"},    {120.0f, "120 Hz"},     {1000.0f, "1.00 kHz"},
        {2500.0f, "2.50 kHz"}, {9999.0f, "10.00 kHz"}, {10000.0f, "10.0 kHz"}, {12345.0f, "12.3 kHz"},
        {7000.0f, "7.00 kHz"}, {20.5f, "20 Hz"},
    };
    for (const auto& [hz, text] : cases)
        EXPECT_EQ(ReadoutTexts::frequency(hz), text) << hz;
}

TEST(ReadoutTexts, TimeShowsTheEngineDelayWithTheNoteValueInSync)
{
    EXPECT_EQ(ReadoutTexts::valueText("time", 6.0f, true, 375.0f), "1/8D   375 ms");
    EXPECT_EQ(ReadoutTexts::valueText("time", 6.0f, false, 300.0f), "300 ms");
    // Index 40 lies past the last note value, 11; the label is empty but the three spaces that
    // follow it stay.
    EXPECT_EQ(ReadoutTexts::valueText("time", 40.0f, true, 300.0f), "   300 ms")
        << "no label outside the list";
    EXPECT_EQ(ReadoutTexts::valueText("time", 6.0f, true, 299.5f), "1/8D   300 ms");
}

TEST(ReadoutTexts, EchoBoxLines)
{
    using vesk::engine::TempoSource;
    EXPECT_EQ(ReadoutTexts::delayLine(374.6f), "375 ms");
    // A typed tempo keeps its decimal where the host's is rounded: 97.5 stays 97.5 for `typed` but
    // becomes 98 for `host`. The fallback tempo gets no source word.
    const struct
    {
        bool sync;
        float time, bpm;
        TempoSource source;
        const char* line;
    } cases[] = {
        {true, 6.0f, 150.0f, TempoSource::fallback, "1/8D   150 BPM"},
        {true, 6.0f, 120.0f, TempoSource::host, "1/8D   120 BPM  HOST"},
        {true, 6.0f, 97.4f, TempoSource::tapped, "1/8D   97 BPM  TAP"},
        {true, 8.0f, 133.0f, TempoSource::typed, "1/4   133 BPM  SET"},
        {true, 8.0f, 97.5f, TempoSource::typed, "1/4   97.5 BPM  SET"}, // a typed tempo as typed
        {true, 8.0f, 97.5f, TempoSource::host, "1/4   98 BPM  HOST"},
        {true, 11.0f, 119.5f, TempoSource::host, "1/1   120 BPM  HOST"}, // halves go to even
        {true, 11.0f, 120.5f, TempoSource::host, "1/1   120 BPM  HOST"},
        // Free milliseconds use no tempo, so none is shown.
        {false, 6.0f, 120.0f, TempoSource::host, "FREE"},
        {false, 0.0f, 150.0f, TempoSource::fallback, "FREE"},
        {false, 0.0f, 90.0f, TempoSource::tapped, "FREE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadoutTexts::tempoLine(c.sync, c.time, c.bpm, c.source), c.line) << c.line;
}
