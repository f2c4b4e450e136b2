// Where the echoes land: tempo-synced and free time, the right-channel offset, the tempo rules
// and the limits of the line.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// Sample index of the first echo of an impulse at 0, per channel.
int firstEcho(ProcessorHarness& h, int channel, int searchLength)
{
    // The search begins at sample 64 so that the dry impulse at index 0 is not taken for the echo.
    // searchLength is both the length rendered and the end of the search, so it has to lie beyond
    // the echo the caller expects.
    const auto out = h.run(impulse(2, searchLength));
    return peakIndex(out, channel, 64, searchLength);
}
} // namespace

// The default note value is 0.75 beats and the tempo without a host is 150 BPM, so the echo is due
// after 0.75 * 60 / 150 = 0.3 s, which is 14400 samples at 48 kHz.
TEST(DelayTiming, DefaultsEchoAfterADottedEighthAtTheFallbackTempo)
{
    ProcessorHarness h;
    h.openFilters();
    h.prepare(48000.0);
    const int at = firstEcho(h, 0, 20000);
    EXPECT_GE(at, 14400);
    EXPECT_LE(at, 14402) << "0.3 s at 150 BPM, plus the loop filters' own delay";
    EXPECT_FLOAT_EQ(h.processor.displayBpm.load(), 150.0f);
    EXPECT_FLOAT_EQ(h.processor.displayDelayMs.load(), 300.0f);
}

// Both bounds are exclusive: 20 and 999 themselves fall back to 150 BPM, while 20.01 and 998.5 are
// taken as they are. An empty optional stands for a host that gives no tempo.
TEST(DelayTiming, HostTempoIsUsedOnlyStrictlyBetween20And999)
{
    const struct
    {
        std::optional<double> bpm;
        float expectedBpm;
    } cases[] = {{120.0, 120.0f}, {std::nullopt, 150.0f}, {20.0, 150.0f}, {20.01, 20.01f},
                 {999.0, 150.0f}, {998.5, 998.5f},        {-5.0, 150.0f}};

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.setTempo(c.bpm);
        h.prepare(48000.0);
        auto block = silence(2, 256);
        // The displayed values are published while a block is processed, so one silent block has
        // to run before they are read.
        h.processBlock(block);
        EXPECT_FLOAT_EQ(h.processor.displayBpm.load(), c.expectedBpm);
        EXPECT_NEAR(h.processor.displayDelayMs.load(), 0.75 * 60000.0 / c.expectedBpm, 1e-3);
    }
}

// Index 8 is one beat, so at 120 BPM the echo comes after 0.5 s, or 24000 samples. The right
// channel can be measured because the offset is 0 by default.
TEST(DelayTiming, SyncedEchoFollowsNoteValueAndTempo)
{
    ProcessorHarness h;
    h.openFilters();
    h.set(ParameterIds::time, 8); // 1/4
    h.setTempo(120.0);
    h.prepare(48000.0);
    const int at = firstEcho(h, 1, 30000);
    EXPECT_GE(at, 24000);
    EXPECT_LE(at, 24002);
}

TEST(DelayTiming, FreeTimeEchoesAfterTheMilliseconds)
{
    ProcessorHarness h;
    h.openFilters();
    h.set(ParameterIds::sync, 0);
    h.set(ParameterIds::timems, 350);
    h.prepare(48000.0);
    const int at = firstEcho(h, 0, 20000);
    EXPECT_GE(at, 16800);
    EXPECT_LE(at, 16802);
    EXPECT_NEAR(h.processor.displayDelayMs.load(), 350.0f, 1e-3f);
}

// The offset scales the right time as a percentage of the left: 14400 samples become 7200 at -50 %
// and 21600 at +50 %. The 26000 samples rendered cover the latest of these.
TEST(DelayTiming, OffsetMovesTheRightEchoRelativeToTheLeft)
{
    for (const auto& [offset, rightAt] :
         {std::pair{-50.0f, 7200}, std::pair{50.0f, 21600}, std::pair{0.0f, 14400}})
    {
        ProcessorHarness h;
        h.openFilters();
        h.set(ParameterIds::sync, 0);
        h.set(ParameterIds::timems, 300);
        h.set(ParameterIds::offset, offset);
        h.prepare(48000.0);
        const auto out = h.run(impulse(2, 26000));
        const int right = peakIndex(out, 1, 64, 26000);
        EXPECT_GE(right, rightAt) << offset;
        EXPECT_LE(right, rightAt + 2) << offset;
        EXPECT_LE(peakIndex(out, 0, 64, 26000), 14402) << "the left time does not move";
    }
}

TEST(DelayTiming, DelayIsKeptInsideTheLine)
{
    // The line holds 4.5 s plus 16 samples: 4.5 * 48000 + 16 = 216016.
    EXPECT_EQ(DelayLine::lengthFor(48000.0), 216016);
    EXPECT_EQ(DelayLine::lengthFor(44100.0), 198466);

    // 1 ms at 8 kHz is 8 samples, raised to the 16-sample minimum.
    ProcessorHarness shortest;
    shortest.set(ParameterIds::sync, 0);
    shortest.set(ParameterIds::timems, 1);
    shortest.prepare(8000.0);
    auto block = silence(2, 64);
    shortest.processBlock(block);
    EXPECT_FLOAT_EQ(shortest.processor.displayDelayMs.load(), 2.0f);

    // A whole note at 40 BPM (6 s) is cut to the line length less 64 samples.
    ProcessorHarness longest;
    // Index 11 is four beats, so 40 BPM asks for 288000 samples. The limit of 216016 - 64 = 215952
    // samples shows as 4499 ms.
    longest.set(ParameterIds::time, 11);
    longest.setTempo(40.0);
    longest.prepare(48000.0);
    longest.processBlock(block);
    EXPECT_NEAR(longest.processor.displayDelayMs.load(), (216016.0 - 64.0) / 48.0, 1e-2);
}
