// What a host or a file may throw at the engine: samples that are not numbers, blocks before
// preparation, rates it cannot run at, parameters that are not numbers, cutoffs that jump every
// sample. The engine must never hang, crash or feed a failure back into its echoes.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vesk::engine;
using namespace vesk::test;

namespace
{
// A NaN compares unequal to everything, itself included, so the helpers below ask std::isfinite
// instead of comparing values.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

bool allFinite(const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite(b.getSample(ch, i)))
                return false;
    return true;
}

bool metersFinite(DelayProcessor& p)
{
    // The peaks are read with load and not taken, so this check leaves the meters as they were and
    // can be repeated.
    for (int ch = 0; ch < 2; ++ch)
        if (!std::isfinite(p.inputPeaks[ch].load()) || !std::isfinite(p.outputPeaks[ch].load()))
            return false;
    return true;
}

// Echoes that take a long time to die away, so anything fed back would stay for seconds.
void longEchoes(ProcessorHarness& h)
{
    // At 40 ms there are 25 passes a second, so 90 % feedback alone still leaves 0.9^25, about 7 %
    // of the level, after one second.
    h.set(ParameterIds::feedback, 90);
    h.set(ParameterIds::mix, 60);
    // With sync off the delay follows the millisecond time set on the next line instead of a note
    // length.
    h.set(ParameterIds::sync, 0);
    h.set(ParameterIds::timems, 40);
}
} // namespace

TEST(Robustness, ASampleThatIsNotANumberIsSilenceAndNothingElse)
{
    const struct
    {
        const char* what;
        float value;
        // In blocks of 512 samples, 513 is the second sample of the second block, 700 and 1000 lie
        // inside that block, and 1024 is the first sample of the third.
        int channel, at;
    } cases[] = {{"NaN left", notANumber, 0, 700},
                 {"+Inf right", inf, 1, 1000},
                 {"-Inf left", -inf, 0, 513},
                 {"NaN at a block start", notANumber, 1, 1024}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto in = sine(2, 48000 * 4, 330.0, 48000.0, 0.5f);
        auto withZero = in;
        in.setSample(c.channel, c.at, c.value);
        // The twin has a zero in the same channel at the same sample. This fixes what silence
        // means here: one sample of one channel is replaced, not the whole frame or block.
        withZero.setSample(c.channel, c.at, 0.0f);

        ProcessorHarness damaged, clean;
        for (auto* h : {&damaged, &clean})
        {
            longEchoes(*h);
            h->prepare(48000.0, 512);
        }
        const auto out = damaged.run(in);
        EXPECT_TRUE(allFinite(out));
        EXPECT_TRUE(metersFinite(damaged.processor));
        const auto expected = clean.run(withZero);
        // Exact equality is possible because both instances run the same settings over inputs that
        // differ in that one sample. It covers the four seconds of echoes as well, so a trace left
        // in a delay line or filter would show long after the bad sample.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ(out.getSample(ch, i), expected.getSample(ch, i)) << ch << ":" << i;
    }
}

TEST(Robustness, InputAtTheFloatLimitLeavesTheOutputFiniteFromTheNextBlockOn)
{
    for (const bool pingPong : {false, true})
    {
        ProcessorHarness h;
        longEchoes(h);
        h.set(ParameterIds::pingpong, pingPong ? 1.0f : 0.0f);
        h.prepare(48000.0, 256);
        auto in = sine(2, 256 * 200, 330.0, 48000.0, 0.5f);
        // The largest float is still finite, so a check for NaN and infinity lets it through, yet
        // a sum of two such samples overflows. The ten frames from 1000 to 1009 all lie in the
        // block from 768 to 1023.
        for (int i = 1000; i < 1010; ++i)
            for (int ch = 0; ch < 2; ++ch)
                in.setSample(ch, i, std::numeric_limits<float>::max());
        const auto out = h.run(in);
        // This buffer only refers to the samples of out, so out must outlive it. The cast is there
        // because the constructor wants writable pointers; nothing is written. It starts at 1024,
        // the first block boundary after the damaged frames.
        juce::AudioBuffer<float> later(const_cast<float**>(out.getArrayOfReadPointers()), 2, 1024,
                                       out.getNumSamples() - 1024);
        EXPECT_TRUE(allFinite(later)) << "ping-pong " << pingPong;
        // Nobody has taken the peaks during the run, so they still cover the block with the
        // extreme samples.
        EXPECT_TRUE(metersFinite(h.processor));
        // Only the second half is measured, about twelve echoes after the damage. At 90 % feedback
        // a value near 3.4e38 kept in the loop would still be enormous there, so a bound of 2 is
        // enough to tell.
        EXPECT_LT(peakLevel(out, 0, 256 * 100, 256 * 200), 2.0f) << "no runaway echoes afterwards";
    }
}

TEST(Robustness, WithoutAWorkingPreparationAudioPassesUnchanged)
{
    // The last two rates lie just outside the range from 8000 to 768000 Hz that the next test runs
    // at.
    const double badRates[] = {0.0,    -48000.0, std::nan(""),
                               1.0e9,  1.0e12,   std::numeric_limits<double>::infinity(),
                               4000.0, 800000.0};
    const auto in = sine(2, 512, 440.0, 48000.0, 0.5f);

    {
        DelayProcessor never; // processBlock before any prepareToPlay
        // processBlock works in place, so each check hands it a copy and keeps the input for
        // comparison.
        auto block = in;
        juce::MidiBuffer midi;
        never.processBlock(block, midi);
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(block.getSample(0, i), in.getSample(0, i));
    }

    for (const double rate : badRates)
    {
        SCOPED_TRACE(rate);
        ProcessorHarness h;
        // The good preparation comes first, so the bad rate reaches an instance that was already
        // able to run.
        h.prepare(48000.0);
        h.prepare(rate);
        auto block = in;
        h.processBlock(block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ(block.getSample(ch, i), in.getSample(ch, i));

        h.prepare(48000.0); // and a good rate brings the echoes back
        const auto out = h.run(impulse(2, 20000));
        // Samples 14000 to 15000 are about 292 to 312 ms at 48 kHz, which holds the first echo and
        // leaves out the dry impulse. The limit lies far below 0.3 because the test asks for an
        // echo, not for its exact level.
        EXPECT_GT(peakLevel(out, 0, 14000, 15000), 0.05f) << "mix 30 of the impulse";
    }
}

TEST(Robustness, TheSupportedRatesRunTheirEchoes)
{
    for (const double rate : {8000.0, 22050.0, 44100.0, 192000.0, 768000.0})
    {
        ProcessorHarness h;
        h.openFilters();
        h.set(ParameterIds::sync, 0);
        h.set(ParameterIds::timems, 100);
        h.prepare(rate, 512);
        // The 100 ms echo is due at sample 800 at 8 kHz and at sample 76800 at 768 kHz.
        const int echoAt = static_cast<int>(0.1 * rate);
        const auto out = h.run(impulse(2, echoAt + 512));
        // The high cut at 20 kHz delays the echo by a few samples more at the highest rates.
        EXPECT_NEAR(peakIndex(out, 0, 16, echoAt + 512), echoAt, 2 + rate / 1.0e5) << rate;
    }
}

TEST(Robustness, MetersHoldTheLargestPeakUntilTheEditorTakesIt)
{
    // 64-sample blocks: the editor's 25 ms tick comes once every 19 blocks.
    ProcessorHarness h;
    // With no wet signal the output equals the input, so both pairs of meters must show the same
    // peaks.
    h.set(ParameterIds::mix, 0);
    h.prepare(48000.0, 64);
    for (int blockIndex = 0; blockIndex < 19; ++blockIndex)
    {
        auto block = sine(2, 64, 1000.0, 48000.0, 0.1f);
        // The spike is negative, so the meter must hold its magnitude, and 14 quieter blocks
        // follow that must not overwrite it.
        if (blockIndex == 4)
            block.setSample(1, 17, -0.9f);
        h.processBlock(block);
    }
    EXPECT_FLOAT_EQ(PeakHold::take(h.processor.inputPeaks[1]), 0.9f);
    EXPECT_FLOAT_EQ(PeakHold::take(h.processor.outputPeaks[1]), 0.9f);
    EXPECT_NEAR(PeakHold::take(h.processor.inputPeaks[0]), 0.1f, 1e-3f);
    // This second take depends on the one above having put the meter back to zero.
    EXPECT_EQ(PeakHold::take(h.processor.inputPeaks[1]), 0.0f) << "taken means reset";

    auto quiet = sine(2, 64, 1000.0, 48000.0, 0.1f);
    h.processBlock(quiet);
    EXPECT_NEAR(PeakHold::take(h.processor.inputPeaks[1]), 0.1f, 1e-3f)
        << "the next tick sees the next blocks";
}

TEST(Robustness, ParametersThatAreNotNumbersKeepTheirLastValue)
{
    ProcessorHarness h, reference;
    for (auto* p : {&h, &reference})
    {
        longEchoes(*p);
        p->set(ParameterIds::mod, 30);
        p->prepare(48000.0, 512);
    }
    const auto in = sine(2, 512 * 200, 330.0, 48000.0, 0.5f);
    // Ten blocks with valid settings give the engine values to fall back on before the bad ones
    // arrive.
    juce::AudioBuffer<float> first(const_cast<float**>(in.getArrayOfReadPointers()), 2, 0, 512 * 10);
    h.run(first);
    reference.run(first);

    for (const float bad : {notANumber, inf, -inf})
    {
        // Writing to the raw atomic goes around the parameter's own range handling, so the engine
        // itself meets the bad value.
        for (auto* id : ParameterIds::all)
            h.processor.parameters.getRawParameterValue(id)->store(bad);
        juce::AudioBuffer<float> rest(const_cast<float**>(in.getArrayOfReadPointers()), 2, 512 * 10,
                                      512 * 60);
        // Nothing is reset or repaired between the three passes. The values in use must still be
        // those of the first ten blocks, and both instances carry their echoes on into the next
        // pass.
        const auto out = h.run(rest);
        const auto expected = reference.run(rest);
        EXPECT_TRUE(allFinite(out)) << bad;
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_EQ(out.getSample(0, i), expected.getSample(0, i)) << bad << " at " << i;
    }
}

TEST(Robustness, LoopFiltersStayStableWhateverTheCutoffsDoAtAnyBlockSize)
{
    for (const int block : {1, 3, 64})
    {
        ProcessorHarness h;
        longEchoes(h);
        h.set(ParameterIds::feedback, 100);
        h.prepare(48000.0, block);
        // The generator starts again from the same seed for each block size, so a failure can be
        // repeated.
        juce::Random random(21);
        auto in = sine(2, 48000 * 2, 2000.0, 48000.0, 0.8f);
        float largest = 0.0f;
        for (int start = 0; start < in.getNumSamples(); start += block)
        {
            // The setter takes a normalised value from 0 to 1, so the random numbers sweep the
            // whole range of the cutoff. With a block of one sample, it jumps at every sample.
            h.processor.parameters.getParameter(ParameterIds::highcut)
                ->setValueNotifyingHost(random.nextFloat());
            h.processor.parameters.getParameter(ParameterIds::lowcut)
                ->setValueNotifyingHost(random.nextFloat());
            // The view writes into the input buffer itself, so after the loop in holds the output,
            // and that is what the finite check reads.
            juce::AudioBuffer<float> view(in.getArrayOfWritePointers(), 2, start,
                                          juce::jmin(block, in.getNumSamples() - start));
            h.processBlock(view);
            largest = juce::jmax(largest, view.getMagnitude(0, 0, view.getNumSamples()));
        }
        EXPECT_TRUE(allFinite(in)) << block;
        // The bound says only that the loop does not run away at full feedback; it is not an
        // expected level for the 0.8 input.
        EXPECT_LT(largest, 4.0f) << block;
    }
}

TEST(Robustness, ADyingTailNeverGoesThroughSubnormalNumbers)
{
    // An impulse into 20 ms echoes at 40 % feedback falls below the smallest normal float within
    // two seconds; from there the processor must flush to zero, or every echo, filter and
    // envelope would crawl through subnormal arithmetic for the rest of the tail.
    ProcessorHarness h;
    h.set(ParameterIds::sync, 0);
    h.set(ParameterIds::timems, 20);
    h.set(ParameterIds::mix, 100);
    h.set(ParameterIds::drive, 50);
    h.set(ParameterIds::mod, 40);
    h.set(ParameterIds::duck, 30);
    h.prepare(48000.0, 256);
    auto input = silence(2, 48000 * 4);
    input.setSample(0, 0, 1.0f);
    input.setSample(1, 0, -1.0f);
    const auto output = h.run(input);
    int subnormal = 0;
    // Subnormal values are finite and far too small for a level check to notice, so each sample is
    // classified instead.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            subnormal += std::fpclassify(output.getSample(ch, i)) == FP_SUBNORMAL ? 1 : 0;
    EXPECT_EQ(subnormal, 0);
    // By feedback alone, 0.4^96 is below the smallest normal float of about 1.2e-38, and 96 echoes
    // of 20 ms take 1.92 s. The fourth second therefore has a wide margin.
    EXPECT_EQ(output.getMagnitude(48000 * 3, 48000), 0.0f); // the tail has ended in exact zeros
}
