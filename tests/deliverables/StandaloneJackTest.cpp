// The standalone program on a sound card: a JACK server with the dummy driver and a private X
// server, both started here, and a JACK client of the test's own that plays a click into VESK
// and records what comes out.
#include "ProcessorHarness.h"
#include "StandaloneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iostream>
#include <string>
#include <vector>

using namespace vesk::engine;
using namespace vesk::test;

namespace
{
constexpr double rate = jackRate;
constexpr int period = jackPeriod;

int firstAbove(const std::vector<float>& x, float threshold)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > threshold)
            return static_cast<int>(i);
    return -1;
}

// Gain at 1 kHz of the loop's low-cut and high-cut filters at their defaults (about 0.987).
double loopGainAt1kHz()
{
    LoopFilters filters;
    filters.prepare(rate);
    filters.update(120.0f, 7000.0f, rate);
    const auto z = std::polar(1.0, -2.0 * juce::MathConstants<double>::pi * 1000.0 / rate);
    auto gain = [&](const Biquad& f)
    {
        const double b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2;
        return std::abs((b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z));
    };
    return gain(filters.lowCut(0)) * gain(filters.highCut(0));
}

double energy(const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += static_cast<double>(x[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
    return sum;
}

int peakIn(const std::vector<float>& x, int from, int to)
{
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs(x[static_cast<size_t>(i)]) > std::abs(x[static_cast<size_t>(best)]))
            best = i;
    return best;
}
// One channel of a recorded take, measured against the click and the in-process render.
struct Take
{
    int onset = -1;         // recorded frame where the click starts
    bool dryIntact = false; // the click itself, sample for sample
    int echoAfter = 0;      // echo peak after click peak, in samples
    double echoLevel = 0.0; // echo energy over click energy, as an amplitude ratio
    double peakRatio = 0.0; // echo peak over click peak
    float worstDifference = 1.0f;

    bool matchesInProcess() const { return onset >= 0 && dryIntact && worstDifference < 1.0e-6f; }
};

Take analyse(const std::vector<float>& x, const std::vector<float>& click,
             const juce::AudioBuffer<float>& expected, int channel)
{
    constexpr int echoDelay = 14400;
    const int clickLength = static_cast<int>(click.size());
    const int frames = static_cast<int>(x.size());
    Take t;
    // Before the click everything is exactly silent, so its first non-zero sample places it.
    const int heard = firstAbove(x, 0.0f);
    if (heard < 0 || heard - firstAbove(click, 0.0f) + 2 * echoDelay + clickLength >= frames)
        return t;
    t.onset = heard - firstAbove(click, 0.0f);

    t.dryIntact = std::equal(click.begin(), click.end(), x.begin() + t.onset);

    // Position from the peaks; level from the energy of the whole burst, which does not depend on
    // where the samples fall on the 1 kHz wave.
    const int dryPeak = peakIn(x, t.onset, t.onset + clickLength);
    const int echoFrom = t.onset + echoDelay - 2 * period;
    const int echoTo = t.onset + echoDelay + clickLength + 2 * period;
    const int echoPeak = peakIn(x, echoFrom, echoTo);
    t.echoAfter = echoPeak - dryPeak;
    t.echoLevel = std::sqrt(energy(x, echoFrom, echoTo) / energy(x, t.onset, t.onset + clickLength));
    t.peakRatio = std::abs(x[static_cast<size_t>(echoPeak)]) / std::abs(x[static_cast<size_t>(dryPeak)]);

    t.worstDifference = 0.0f;
    for (int i = 0; t.onset + i < frames; ++i)
        t.worstDifference = std::max(t.worstDifference, std::abs(x[static_cast<size_t>(t.onset + i)] -
                                                                 expected.getSample(channel, i)));
    return t;
}
} // namespace

TEST_F(StandaloneOnJack, PlaysTheDryClickAndItsFirstEchoAtTheDefaultDelayAndMix)
{
    ASSERT_EQ(recorder->sampleRate(), 48000u);
    ASSERT_EQ(recorder->bufferSize(), static_cast<jack_nframes_t>(period));

    constexpr int frames = 48000;
    const auto click = toneBurst();
    const int clickLength = static_cast<int>(click.size());

    // What the processor makes of the click in process, in the standalone's block size.
    ProcessorHarness harness(2);
    harness.prepare(rate, period);
    auto input = silence(2, frames);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < clickLength; ++i)
            input.setSample(ch, i, click[static_cast<size_t>(i)]);
    const auto expected = harness.run(input);

    // A cycle the dummy driver had to skip on a loaded machine spoils a recording without saying
    // anything about VESK: such a take is repeated, with a fresh copy of the program.
    std::vector<Take> takes(2);
    for (int attempt = 1;; ++attempt)
    {
        ASSERT_NO_FATAL_FAILURE(startCopy());
        ASSERT_TRUE(recorder->connect(recorder->portName(-1).c_str(), "VESK:in_1"));
        ASSERT_TRUE(recorder->connect(recorder->portName(-1).c_str(), "VESK:in_2"));
        ASSERT_TRUE(recorder->connect("VESK:out_1", recorder->portName(0).c_str()));
        ASSERT_TRUE(recorder->connect("VESK:out_2", recorder->portName(1).c_str()));
        recorder->record(click, 2400, frames);
        ASSERT_TRUE(waitFor([&] { return recorder->finished(); }, 30.0)) << logs();

        for (int ch = 0; ch < 2; ++ch)
            takes[static_cast<size_t>(ch)] = analyse(recorder->channel(ch), click, expected, ch);
        const bool clean =
            std::all_of(takes.begin(), takes.end(), [](const Take& t) { return t.matchesInProcess(); });
        if (clean || recorder->xruns() == 0 || attempt == 3)
            break;
        std::cout << "[ again    ] JACK reported " << recorder->xruns() << " xruns during take " << attempt
                  << "\n";
        ASSERT_NO_FATAL_FAILURE(stopCopies());
    }

    // The default delay at the fallback tempo: 1/8 dotted at 150 BPM.
    constexpr int echoDelay = 14400;
    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE("channel " + std::to_string(ch));
        const auto& t = takes[static_cast<size_t>(ch)];
        ASSERT_GE(t.onset, 0) << "no sound came back; input muted or not connected?\n" << logs();
        EXPECT_TRUE(t.dryIntact) << "the dry click must come through untouched";
        EXPECT_NEAR(t.echoAfter, echoDelay, period);
        EXPECT_NEAR(t.echoLevel, 0.30 * loopGainAt1kHz(), 0.001);
        EXPECT_LT(t.worstDifference, 1.0e-6f)
            << "JACK reported " << recorder->xruns() << " xruns while recording";
        std::cout << "[ measured ] channel " << ch << ": click heard at recorded frame " << t.onset
                  << ", echo peak " << t.echoAfter << " samples after the click peak, at " << t.echoLevel
                  << " of its level (energy; peaks " << t.peakRatio
                  << "), largest difference from the in-process"
                  << " render " << t.worstDifference << ", xruns " << recorder->xruns() << "\n";
    }
}

TEST_F(StandaloneOnJack, SeveralCopiesRunAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startCopy());
    ASSERT_NO_FATAL_FAILURE(startCopy());
    EXPECT_EQ(recorder->countPorts("^VESK.*:in_1$"), 2);
    EXPECT_EQ(recorder->countPorts("^VESK.*:out_1$"), 2);
}
