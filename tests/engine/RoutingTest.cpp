// How the wet signal reaches the outputs: the dry path, mono and extra channels, ping-pong.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
juce::AudioBuffer<float> noise(int channels, int length, int seed)
{
    juce::Random random(seed);
    juce::AudioBuffer<float> b(channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            b.setSample(ch, i, random.nextFloat() * 1.6f - 0.8f);
    return b;
}

// Compares with no tolerance, so a difference in the last bit fails. A failed ASSERT leaves this
// helper but not the calling test, which goes on to its next check.
void expectEqual(const juce::AudioBuffer<float>& a, int chA, const juce::AudioBuffer<float>& b, int chB)
{
    // Must come first: the loop takes its bound from a alone and would read past the end of a
    // shorter b.
    ASSERT_EQ(a.getNumSamples(), b.getNumSamples());
    for (int i = 0; i < a.getNumSamples(); ++i)
        ASSERT_EQ(a.getSample(chA, i), b.getSample(chB, i)) << "sample " << i;
}

// A 1 kHz burst: well inside the loop filters, so its echoes keep their level.
juce::AudioBuffer<float> burst(int channels, int length, int onlyChannel)
{
    // The 480 samples are 10 ms at 48 kHz, ten whole cycles, so the burst starts at zero and ends
    // close to it. The length must be at least 480, as the loop does not check it.
    auto b = silence(channels, length);
    for (int i = 0; i < 480; ++i)
        b.setSample(
            onlyChannel, i,
            std::sin(2.0f * juce::MathConstants<float>::pi * 1000.0f * static_cast<float>(i) / 48000.0f));
    return b;
}
} // namespace

TEST(Routing, MixZeroGivesTheInputExactly)
{
    ProcessorHarness h;
    h.set(ParameterIds::mix, 0);
    // Feedback, drive and modulation are turned up so that wet signal leaking through at mix zero
    // would break the exact comparison.
    h.set(ParameterIds::feedback, 90);
    h.set(ParameterIds::drive, 60);
    h.set(ParameterIds::mod, 100);
    h.prepare(44100.0, 300);
    const auto in = noise(2, 60000, 1);
    const auto out = h.run(in);
    expectEqual(out, 0, in, 0);
    expectEqual(out, 1, in, 1);
}

TEST(Routing, MonoIsTheMidOfBothLinesAndIgnoresPingPong)
{
    const auto monoIn = noise(1, 40000, 2);
    juce::AudioBuffer<float> stereoIn(2, 40000);
    stereoIn.copyFrom(0, 0, monoIn, 0, 0, 40000);
    stereoIn.copyFrom(1, 0, monoIn, 0, 0, 40000);

    ProcessorHarness mono(1), monoPingPong(1), stereo(2);
    monoPingPong.set(ParameterIds::pingpong, 1);
    for (auto* h : {&mono, &monoPingPong, &stereo})
    {
        h->set(ParameterIds::offset, 20); // lines differ, so the mid matters
        h->prepare(48000.0);
    }

    const auto outMono = mono.run(monoIn);
    const auto outStereo = stereo.run(stereoIn);
    expectEqual(outMono, 0, monoPingPong.run(monoIn), 0);

    for (int i = 0; i < 40000; i += 7)
    {
        // Subtracting the input leaves the wet part of each side. With wet values of 0.2 and 0.4
        // the mono output must carry 0.3. The subtractions round, hence a tolerance here instead
        // of exact equality.
        const float mid = 0.5f * ((outStereo.getSample(0, i) - monoIn.getSample(0, i)) +
                                  (outStereo.getSample(1, i) - monoIn.getSample(0, i)));
        ASSERT_NEAR(outMono.getSample(0, i) - monoIn.getSample(0, i), mid, 1e-6f) << i;
    }
}

TEST(Routing, ChannelsBeyondTheSecondComeOutSilentAndTheFirstTwoAreProcessed)
{
    // All four channels carry noise, so silence on the last two shows that their input was
    // removed, not that it was empty.
    const auto in = noise(4, 30000, 3);
    juce::AudioBuffer<float> firstTwo(2, 30000);
    firstTwo.copyFrom(0, 0, in, 0, 0, 30000);
    firstTwo.copyFrom(1, 0, in, 1, 0, 30000);

    ProcessorHarness four, two;
    four.prepare(48000.0);
    two.prepare(48000.0);
    const auto out4 = four.run(in);
    const auto out2 = two.run(firstTwo);

    EXPECT_EQ(out4.getMagnitude(2, 0, 30000), 0.0f);
    EXPECT_EQ(out4.getMagnitude(3, 0, 30000), 0.0f);
    expectEqual(out4, 0, out2, 0);
    expectEqual(out4, 1, out2, 1);
}

TEST(Routing, PingPongAlternatesLeftAndRightStartingLeft)
{
    ProcessorHarness h;
    h.openFilters();
    h.set(ParameterIds::sync, 0);
    h.set(ParameterIds::timems, 100); // 4800 samples
    h.set(ParameterIds::pingpong, 1);
    h.set(ParameterIds::mix, 100);
    h.set(ParameterIds::feedback, 50);
    h.prepare(48000.0);

    const auto out = h.run(burst(2, 4 * 4800 + 1000, 0));
    // Echo n is sought from n * 4800 on; the second one, for example, from 9600 to 10200. The 600
    // samples hold the 480 of the burst plus 120 for filter ringing.
    auto level = [&](int channel, int echo)
    { return peakLevel(out, channel, echo * 4800, echo * 4800 + 600); };

    // The summed input enters the left line only, at half level; each echo crosses over.
    EXPECT_NEAR(level(0, 1), 0.5f, 0.02f);
    EXPECT_LT(level(1, 1), 1e-4f);
    // The first echo's 0.5 is halved by the feedback and then saturated in the loop: tanh(0.25) is
    // about 0.245.
    EXPECT_NEAR(level(1, 2), std::tanh(0.5f * 0.5f), 0.02f);
    EXPECT_LT(level(0, 2), 1e-4f);
    EXPECT_GT(level(0, 3), 0.05f);
    EXPECT_LT(level(1, 3), 1e-4f);
}

TEST(Routing, PingPongNeedsTwoOutputsAndStraightRoutingKeepsChannelsApart)
{
    ProcessorHarness h;
    h.openFilters();
    h.set(ParameterIds::sync, 0);
    h.set(ParameterIds::timems, 100);
    h.set(ParameterIds::mix, 100);
    h.prepare(48000.0);
    const auto out = h.run(burst(2, 3 * 4800 + 1000, 0));
    // Full level here, against 0.5 with ping-pong, because the left input goes to its own line
    // without being halved.
    EXPECT_NEAR(peakLevel(out, 0, 4800, 5400), 1.0f, 0.04f); // the burst's edges ring a little
    EXPECT_LT(peakLevel(out, 1, 0, out.getNumSamples()), 1e-6f);
}

TEST(Routing, WithTheDrySignalOffOnlyTheEchoesComeOutAndTheMetersAndOnsetsStillHearTheInput)
{
    // A send: MIX 100, no feedback, the dry signal off. The click must not come back at once,
    // only as its one echo, 1/8 dotted at the fallback tempo later; stereo and mono alike.
    constexpr int echoAt = 14400;
    // Three quarters of a beat in 14400 samples, or 300 ms, means a fallback tempo of 150 BPM.
    for (const int channels : {2, 1})
    {
        SCOPED_TRACE(juce::String(channels) + " channels");
        ProcessorHarness send(channels), insert(channels);
        for (auto* h : {&send, &insert})
        {
            h->openFilters();
            h->set(ParameterIds::mix, 100);
            h->set(ParameterIds::feedback, 0);
            h->prepare(48000.0, 256);
        }
        // Set after prepare but before the first block. The exact zero expected below requires the
        // dry signal to be gone from the first sample, with no fade.
        send.set(ParameterIds::dry, 0);
        const auto in = burst(channels, echoAt + 4000, 0);
        const auto echoes = send.run(in);
        const auto both = insert.run(in);

        for (int ch = 0; ch < channels; ++ch)
        {
            EXPECT_EQ(echoes.getMagnitude(ch, 0, echoAt), 0.0f) << "no dry signal before the echo";
            for (int i = 0; i < in.getNumSamples(); ++i)
                ASSERT_NEAR(echoes.getSample(ch, i), both.getSample(ch, i) - in.getSample(ch, i), 1e-6f)
                    << "the echoes as they are with the dry signal, sample " << i;
        }
        EXPECT_NEAR(peakLevel(echoes, 0, echoAt, echoAt + 600), 1.0f, 0.04f);
        // Equal peaks show that the input is metered before the dry signal is dropped.
        EXPECT_EQ(send.processor.inputPeaks[0].load(), insert.processor.inputPeaks[0].load());
        // Exactly one: the burst counts, while its echo at 14400 must not count as a second onset.
        EXPECT_EQ(send.processor.onsetCount.load(), 1) << "the input's onset is still seen";
    }
}
