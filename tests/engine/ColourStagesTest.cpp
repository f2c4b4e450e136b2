// The stages that colour the repeats: saturator, loop filters, wow and flutter, ducking, width.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// Both channels carry the same sine, silent from `burstLength` on, which must not exceed `length`.
// The rate is fixed at 48 kHz, so `hz` is only right for processors prepared at that rate.
juce::AudioBuffer<float> toneBurst(int length, double hz, float level, int burstLength)
{
    auto b = sine(2, length, hz, 48000.0, level);
    for (int ch = 0; ch < 2; ++ch)
        b.clear(ch, burstLength, length - burstLength);
    return b;
}

using Coefficients = juce::dsp::IIR::Coefficients<float>;

// What the signal path makes of one fed-back echo `v` (at full feedback): the saturator's group of
// four, on the lanes every processor runs.
float saturated(TapeSaturator& s, float v)
{
    using L = lanes::Baseline;
    s.beginRun(4);
    L::F4 left, right;
    s.group<L>(0, L::broadcast(1.0f), L::broadcast(v), L::broadcast(v), left, right);
    float out[4];
    L::store(out, left);
    // All four lanes were given the same input, so lane 0 speaks for the group.
    return out[0];
}

// The gain the signal path gives the echoes for one input peak: the envelope after it and the
// sample's depth, through the ducker's gains of four.
float duckGain(Ducker& d, float peak)
{
    using L = lanes::Baseline;
    // Each call moves the envelope on by one sample, so the number of calls is elapsed time: 12000
    // calls are 250 ms at 48 kHz.
    const float envelope = d.follow(peak);
    const float depth = d.depths(1)[0];
    float out[4];
    L::store(out, Ducker::gains<L>(L::broadcast(envelope), L::broadcast(depth)));
    return out[0];
}

// The order is b0, b1, b2, a1, a2, as the framework stores a second-order section already divided
// by a0. A tolerance of 0 asks for identical floats.
void expectCoefficients(const Biquad& filter, const Coefficients& expected, float tolerance)
{
    const float actual[] = {filter.b0, filter.b1, filter.b2, filter.a1, filter.a2};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(actual[i], expected.getRawCoefficients()[i], tolerance) << i;
}
} // namespace

TEST(Saturator, UnitySlopeAndACeilingThatDriveLowers)
{
    TapeSaturator plain;
    plain.setDrive(0);
    EXPECT_NEAR(saturated(plain, 2.0f), std::tanh(2.0f), 1e-6f);
    EXPECT_NEAR(saturated(plain, 2.0f), 0.964f, 1e-3f);

    for (float drive : {0.0f, 50.0f, 100.0f})
    {
        TapeSaturator s;
        s.setDrive(drive);
        // A slope off by more than one part in ten thousand fails here. The bend of tanh(6v)/6 at
        // this level is only about 1.2e-11, so it does not disturb the check.
        EXPECT_NEAR(saturated(s, 1e-4f), 1e-4f, 1e-8f) << "quiet echoes keep their level at drive " << drive;
        // The ceiling is the inverse of the gain: 1 at drive 0, 1/6 or about 0.167 at drive 100.
        // The negative and the huge input show that it holds on both sides and deep into clipping.
        for (float v : {0.5f, 3.0f, -40.0f, 1e6f})
            EXPECT_LE(std::abs(saturated(s, v)), 1.0f / s.getGain() + 1e-6f);
    }
    TapeSaturator full;
    full.setDrive(100);
    EXPECT_FLOAT_EQ(full.getGain(), 6.0f);
}

TEST(Saturator, FullFeedbackStaysBoundedAfterTheFirstPass)
{
    for (const auto& [drive, ceiling] : {std::pair{0.0f, 1.0f}, std::pair{100.0f, 1.0f / 6.0f}})
    {
        ProcessorHarness h;
        h.set(ParameterIds::lowcut, 20); // a gentle low-pass, so filter overshoot stays small
        h.set(ParameterIds::sync, 0);
        h.set(ParameterIds::timems, 50); // 2400 samples
        h.set(ParameterIds::feedback, 100);
        h.set(ParameterIds::drive, drive);
        h.set(ParameterIds::mix, 100);
        h.prepare(48000.0);
        const auto out = h.run(toneBurst(48000, 1000.0, 4.0f, 960));

        // Echo n of the 960-sample burst starts at n * 2400. The 1200-sample window leaves 240
        // samples for the filters to ring out and ends well before the next echo; the dry burst is
        // over before the first window opens.
        auto echo = [&](int n) { return peakLevel(out, 0, n * 2400, n * 2400 + 1200); };
        EXPECT_GT(echo(1), 3.5f) << "the first echo is the unsaturated input";
        // Later passes are held at the ceiling (plus the low-pass overshoot on the clipped wave)
        // and never grow, although the loop gain is unity.
        for (int n = 2; n < 19; ++n)
            ASSERT_LE(echo(n), ceiling * 1.15f) << "echo " << n;
        // The ceiling alone would also allow a level that never falls, so the last pass must be
        // quieter than the second.
        EXPECT_LT(echo(18), echo(2));
    }
}

TEST(LoopFilters, RunTheFrameworkFiltersArithmetic)
{
    juce::dsp::IIR::Filter<float> reference(Coefficients::makeHighPass(48000.0, 300.0f, 0.6f));
    Biquad ours;
    ours.setCoefficients(*reference.coefficients);
    juce::Random random(9);
    for (int i = 0; i < 2000; ++i)
    {
        const float x = random.nextFloat() - 0.5f;
        // Equality is exact, so even the same formula with its float operations in another order
        // can fail. The fixed seed makes a failure repeatable.
        ASSERT_EQ(ours.process(x), reference.processSample(x)) << i;
    }
}

TEST(LoopFilters, PrepareUsesTheFrameworkDesignsAtTheDefaults)
{
    LoopFilters f;
    f.prepare(48000.0);
    for (int ch = 0; ch < 2; ++ch)
    {
        // No update() has run yet: prepare() alone must leave usable filters, designed for cutoffs
        // of 120 and 7000 Hz with a Q of 0.6.
        expectCoefficients(f.lowCut(ch), *Coefficients::makeHighPass(48000.0, 120.0f, 0.6f), 0.0f);
        expectCoefficients(f.highCut(ch), *Coefficients::makeLowPass(48000.0, 7000.0f, 0.6f), 0.0f);
    }
}

TEST(LoopFilters, RecomputeOnlyWhenACutoffMovesByMoreThanAHundredthOfAHertz)
{
    LoopFilters f;
    f.prepare(48000.0);
    f.update(300.0f, 5000.0f, 48000.0);
    expectCoefficients(f.lowCut(1), *Coefficients::makeHighPass(48000.0, 300.0f, 0.6f), 1e-6f);
    expectCoefficients(f.highCut(1), *Coefficients::makeLowPass(48000.0, 5000.0f, 0.6f), 1e-6f);

    // A move of 0.005 Hz is under the limit, so the 300 Hz design must stay. It would shift the
    // coefficients by only about a millionth, hence the exact comparison.
    f.update(300.005f, 5000.0f, 48000.0);
    expectCoefficients(f.lowCut(0), *Coefficients::makeHighPass(48000.0, 300.0f, 0.6f), 0.0f);

    // 0.02 Hz away from the cutoff last designed for, so the filter is designed again.
    f.update(300.02f, 5000.0f, 48000.0);
    expectCoefficients(f.lowCut(0), *Coefficients::makeHighPass(48000.0, 300.02f, 0.6f), 1e-6f);
}

TEST(LoopFilters, HighCutStaysBelowNearlyNyquist)
{
    LoopFilters at44;
    at44.prepare(44100.0);
    at44.update(120.0f, 20000.0f, 44100.0);
    // The limit is 0.45 of the sample rate: 0.45 * 44100 = 19845 Hz, below the 20000 Hz asked for.
    expectCoefficients(at44.highCut(0), *Coefficients::makeLowPass(44100.0, 19845.0f, 0.6f), 1e-5f);

    LoopFilters at48;
    at48.prepare(48000.0);
    at48.update(120.0f, 20000.0f, 48000.0);
    // Here the limit is 21600 Hz, so 20000 Hz passes unchanged.
    expectCoefficients(at48.highCut(0), *Coefficients::makeLowPass(48000.0, 20000.0f, 0.6f), 1e-5f);
}

TEST(LoopFilters, EachRepeatIsThinnerAndDarkerButTheDryPathIsUntouched)
{
    // With no feedback there is a single echo, from sample 4800 to 9600, starting just as the dry
    // burst ends. Only its second half is measured, after the filters have settled.
    auto echoLevel = [](double hz, float lowcut, float highcut)
    {
        ProcessorHarness h;
        h.set(ParameterIds::sync, 0);
        h.set(ParameterIds::timems, 100);
        h.set(ParameterIds::feedback, 0);
        h.set(ParameterIds::mix, 100);
        h.set(ParameterIds::lowcut, lowcut);
        h.set(ParameterIds::highcut, highcut);
        h.prepare(48000.0);
        const auto in = toneBurst(9600, hz, 0.5f, 4800);
        const auto out = h.run(in);
        EXPECT_EQ(out.getSample(0, 100), in.getSample(0, 100)) << "dry part before the first echo";
        return peakLevel(out, 0, 4800 + 2400, 9600);
    };

    // Each tone lies far outside the narrowed band, and the same tone through the wide-open filter
    // is the reference, so a second-order slope clears the factor of ten easily.
    EXPECT_LT(echoLevel(60.0, 1000.0f, 20000.0f), 0.1f * echoLevel(60.0, 20.0f, 20000.0f));
    EXPECT_LT(echoLevel(12000.0, 20.0f, 2000.0f), 0.1f * echoLevel(12000.0, 20.0f, 20000.0f));
}

TEST(WowFlutter, SwingsTheReadHeadByUpToFourAndAHalfMilliseconds)
{
    WowFlutter full;
    full.reset();
    full.setBlock(100.0f, 48000.0f);
    float largest = 0.0f;
    for (int i = 0; i < 48000 * 4; ++i)
        largest = juce::jmax(largest, std::abs(full.next()));
    // The bound is 4 ms plus 0.4 ms at 48 kHz, 211.2 samples in all. Passing 200 below shows that
    // the larger part, 192 samples, is not the only one at work.
    EXPECT_LE(largest, 192.0f + 19.2f + 1e-3f);
    EXPECT_GT(largest, 200.0f);

    WowFlutter off;
    off.reset();
    off.setBlock(0.0f, 48000.0f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(off.next(), 0.0f);
}

TEST(Ducker, FullDuckSilencesAtAThirdOfFullScaleAndReleasesOver250ms)
{
    Ducker d;
    d.reset();
    d.setBlock(100.0f, 48000.0f);
    // The very first sample already silences the echoes, so the envelope has no attack time. The
    // gain is 1 - 3 * peak at full depth, which is 0 at a third.
    EXPECT_FLOAT_EQ(duckGain(d, 1.0f / 3.0f), 0.0f);
    for (int i = 0; i < 12000; ++i)
        duckGain(d, 0.0f);
    // After 12000 silent samples the envelope has fallen to 1/e of its peak, so the gain is back
    // at 1 - 0.368 = 0.632.
    EXPECT_NEAR(duckGain(d, 0.0f), 1.0f - 3.0f * (1.0f / 3.0f) * std::exp(-1.0f), 1e-3f);

    Ducker none;
    none.reset();
    none.setBlock(0.0f, 48000.0f);
    EXPECT_EQ(duckGain(none, 1.0f), 1.0f);
}

TEST(Ducker, HalfDuckHalvesTheEchoesUnderASustainedFullScaleInput)
{
    auto run = [](float duck)
    {
        ProcessorHarness h;
        h.set(ParameterIds::sync, 0);
        h.set(ParameterIds::timems, 50);
        h.set(ParameterIds::duck, duck);
        h.prepare(48000.0);
        return h.run(sine(2, 24000, 997.0, 48000.0, 1.0f));
    };
    const auto in = sine(2, 24000, 997.0, 48000.0, 1.0f);
    const auto ducked = run(50.0f);
    const auto open = run(0.0f);
    // From two delay times on, the second repeat sounds along with the first. Ducking inside the
    // feedback loop would halve the second one twice and miss the factor of one half, so this also
    // pins the ducker outside the loop.
    for (int i = 4800; i < 24000; i += 3)
        ASSERT_NEAR(ducked.getSample(0, i) - in.getSample(0, i),
                    0.5f * (open.getSample(0, i) - in.getSample(0, i)), 1e-5f);
}

TEST(Width, ZeroWidthGivesBothSidesTheMid)
{
    ProcessorHarness h;
    h.set(ParameterIds::width, 0);
    h.set(ParameterIds::offset, 30);
    h.prepare(48000.0);
    auto in = toneBurst(40000, 800.0, 0.7f, 2000);
    in.clear(1, 0, in.getNumSamples()); // left-only input
    const auto out = h.run(in);
    // The right input is silent, so the right output is echo alone, while the left still holds the
    // dry tone and needs it subtracted.
    for (int i = 0; i < 40000; ++i)
        ASSERT_NEAR(out.getSample(0, i) - in.getSample(0, i), out.getSample(1, i), 1e-6f) << i;
    // Two silent sides would pass the comparison too, so some echo must really reach the right.
    EXPECT_GT(peakLevel(out, 1, 0, 40000), 0.01f);
}
