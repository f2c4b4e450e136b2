// What the audio thread publishes for the editor: peaks, tempo, delay and input onsets.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// A 1 kHz tone whose envelope goes linearly from `from` to `to` over `length` samples.
void addTone(juce::AudioBuffer<float>& b, int start, int length, float from, float to)
{
    // The tone is a square wave of 48 samples per period, which is 1 kHz at 48 kHz. Its magnitude
    // equals the envelope at every sample, so no zero crossing hides the level. It overwrites what
    // the buffer held, and length must be at least 2 because the envelope divides by length - 1.
    for (int i = 0; i < length; ++i)
    {
        const float env = from + (to - from) * static_cast<float>(i) / static_cast<float>(length - 1);
        const float v = env * (i % 48 < 24 ? 1.0f : -1.0f);
        for (int ch = 0; ch < 2; ++ch)
            b.setSample(ch, start + i, v);
    }
}
} // namespace

TEST(PublishedValues, PeaksPerChannelOfTheLastBlock)
{
    ProcessorHarness h;
    // With no echo mixed in, the output equals the input, so the output peaks are known exactly.
    // The negative sample below shows that peaks are magnitudes.
    h.set(ParameterIds::mix, 0);
    h.prepare(48000.0);
    auto block = silence(2, 256);
    block.setSample(0, 10, -0.25f);
    block.setSample(1, 20, 0.75f);
    h.processBlock(block);
    EXPECT_FLOAT_EQ(h.processor.inputPeaks[0].load(), 0.25f);
    EXPECT_FLOAT_EQ(h.processor.inputPeaks[1].load(), 0.75f);
    EXPECT_FLOAT_EQ(h.processor.outputPeaks[0].load(), 0.25f);
    EXPECT_FLOAT_EQ(h.processor.outputPeaks[1].load(), 0.75f);

    ProcessorHarness mono(1);
    mono.prepare(48000.0);
    auto monoBlock = silence(1, 64);
    monoBlock.setSample(0, 3, 0.5f);
    mono.processBlock(monoBlock);
    EXPECT_FLOAT_EQ(mono.processor.inputPeaks[1].load(), 0.5f) << "a mono input shows on both meters";
}

TEST(PublishedValues, AnEmptyBlockChangesNothing)
{
    ProcessorHarness h;
    h.prepare(48000.0);
    auto block = impulse(2, 256, 5, 0.5f);
    h.processBlock(block);
    const float peak = h.processor.inputPeaks[0].load();
    const int onsets = h.processor.onsetCount.load();

    // Changes the delay so that a block which was processed after all would give itself away: it
    // would publish 1000 ms instead of leaving 300. Both kinds of empty buffer are tried, one
    // without samples and one without channels.
    h.set(ParameterIds::sync, 0);
    h.set(ParameterIds::timems, 1000);
    juce::AudioBuffer<float> empty(2, 0);
    h.processBlock(empty);
    juce::AudioBuffer<float> noChannels(0, 128);
    h.processBlock(noChannels);
    EXPECT_EQ(h.processor.inputPeaks[0].load(), peak);
    EXPECT_EQ(h.processor.onsetCount.load(), onsets);
    EXPECT_FLOAT_EQ(h.processor.displayDelayMs.load(), 300.0f);
}

TEST(PublishedValues, StartValuesBeforeTheFirstBlock)
{
    DelayProcessor p;
    EXPECT_FLOAT_EQ(p.displayBpm.load(), 150.0f);
    // This is a fixed start value and not one computed from the default settings, which give 300
    // ms once a block has run.
    EXPECT_FLOAT_EQ(p.displayDelayMs.load(), 400.0f);
    EXPECT_EQ(p.onsetCount.load(), 0);
    EXPECT_EQ(p.onsetLevel.load(), 0.0f);
    EXPECT_EQ(p.inputPeaks[0].load(), 0.0f);
}

// An onset counts when the envelope rises through 0.12, and the next can count only after it has
// fallen below 0.04. With the 50 ms decay of the reference model, 0.8 is still about 0.44 after
// the 30 ms gap, so the second tone adds no onset.
TEST(Onsets, OneCountPerNoteWithHysteresisAndTheLevelFollowsThePeak)
{
    ProcessorHarness h;
    h.prepare(48000.0);
    auto in = silence(2, 48000);
    addTone(in, 0, 960, 0.2f, 0.8f);          // rises through 0.12: one onset, level follows to 0.8
    addTone(in, 960 + 1440, 480, 0.6f, 0.6f); // 30 ms later: the envelope never fell below 0.04
    addTone(in, 24000, 480, 0.3f, 0.3f);      // after 450 ms of silence: a new onset

    // Both buffers are views into the memory of in, split at sample 2880 where the second tone
    // ends (960 + 1440 + 480). The split lets the count and level be read before the third tone.
    juce::AudioBuffer<float> firstNote(in.getArrayOfWritePointers(), 2, 0, 2880);
    h.run(firstNote);
    EXPECT_EQ(h.processor.onsetCount.load(), 1);
    EXPECT_NEAR(h.processor.onsetLevel.load(), 0.8f, 1e-4f);

    juce::AudioBuffer<float> rest(in.getArrayOfWritePointers(), 2, 2880, 48000 - 2880);
    h.run(rest);
    EXPECT_EQ(h.processor.onsetCount.load(), 2);
    EXPECT_NEAR(h.processor.onsetLevel.load(), 0.3f, 0.01f) << "stored when the second onset fired";
}

TEST(Onsets, QuietInputNeverCountsAndPreparingDoesNotCountANoteTwice)
{
    ProcessorHarness h;
    h.prepare(48000.0);
    auto quiet = silence(2, 4800);
    // 0.11 lies just under the threshold of 0.12, so even a tone that lasts 100 ms must not count.
    addTone(quiet, 0, 4800, 0.11f, 0.11f);
    h.run(quiet);
    EXPECT_EQ(h.processor.onsetCount.load(), 0);

    auto loud = silence(2, 480);
    addTone(loud, 0, 480, 0.5f, 0.5f);
    h.run(loud);
    EXPECT_EQ(h.processor.onsetCount.load(), 1);
    h.prepare(48000.0); // the armed flag survives, the envelope restarts
    // The tone is at 0.5 from its first sample, so the restarted envelope jumps straight up
    // without a low sample that could arm the detector again. If preparing armed it, this would
    // count as a second note.
    h.run(loud);
    EXPECT_EQ(h.processor.onsetCount.load(), 1);
}
