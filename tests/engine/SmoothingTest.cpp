// Parameter changes glide instead of clicking: delay times over 60 ms, feedback and mix over
// 30 ms. Each test compares against a steady render that had the new value all along: from the
// end of the glide on, the two are identical.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
constexpr int block = 480;

// Renders `in` and changes one parameter at sample `switchAt` (a block boundary).
juce::AudioBuffer<float> renderWithChange(ProcessorHarness& h, const juce::AudioBuffer<float>& in,
                                          int switchAt, const char* id, float value)
{
    juce::AudioBuffer<float> out(in);
    for (int start = 0; start < out.getNumSamples(); start += block)
    {
        if (start == switchAt)
            h.set(id, value);
        juce::AudioBuffer<float> view(out.getArrayOfWritePointers(), 2, start, block);
        h.processBlock(view);
    }
    return out;
}

int firstDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        if (a.getSample(0, i) != b.getSample(0, i))
            return i;
    return -1;
}

int lastDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from)
{
    int last = -1;
    for (int i = from; i < a.getNumSamples(); ++i)
        if (a.getSample(0, i) != b.getSample(0, i))
            last = i;
    return last;
}
} // namespace

TEST(Smoothing, DelayTimeGlidesOver60Milliseconds)
{
    const auto in = sine(2, 48000, 440.0, 48000.0);
    const int switchAt = 24000;

    ProcessorHarness gliding, steady;
    for (auto* h : {&gliding, &steady})
    {
        h->set(ParameterIds::sync, 0);
        h->set(ParameterIds::timems, 300);
        h->set(ParameterIds::feedback, 0);
        h->prepare(48000.0, block);
    }
    steady.set(ParameterIds::timems, 150);
    const auto outSteady = renderWithChange(steady, in, -1, ParameterIds::timems, 0);
    const auto outGliding = renderWithChange(gliding, in, switchAt, ParameterIds::timems, 150);

    // The line content is the same in both (no feedback); only the read head differs while gliding.
    EXPECT_EQ(lastDifference(outGliding, outSteady, switchAt), switchAt + 2880 - 2);
}

TEST(Smoothing, MixAndFeedbackGlideOver30Milliseconds)
{
    const auto in = sine(2, 48000, 440.0, 48000.0);
    const int switchAt = 24000;

    for (const auto& [id, from, to] :
         {std::tuple{ParameterIds::mix, 0.0f, 80.0f}, std::tuple{ParameterIds::feedback, 0.0f, 90.0f}})
    {
        ProcessorHarness gliding, steady;
        for (auto* h : {&gliding, &steady})
        {
            h->set(ParameterIds::sync, 0);
            h->set(ParameterIds::timems, 300);
            h->set(id, from);
            h->prepare(48000.0, block);
        }
        const auto outGliding = renderWithChange(gliding, in, switchAt, id, to);
        // A hard switch at the same moment would jump; the glide reaches the target after 1440 samples.
        const float jump =
            std::abs(outGliding.getSample(0, switchAt) - outGliding.getSample(0, switchAt - 1));
        EXPECT_LT(jump, 0.05f) << id;
        if (juce::String(id) == ParameterIds::mix)
        {
            steady.set(id, to);
            const auto outSteady = renderWithChange(steady, in, -1, id, 0);
            EXPECT_EQ(lastDifference(outGliding, outSteady, switchAt), switchAt + 1440 - 2);
        }
    }
}

TEST(Smoothing, FirstBlockInMillisecondModeGlidesFromTheNoteTimeAt150Bpm)
{
    // 1/8D at 150 BPM is 300 ms: prepared in millisecond mode at 50 ms, the read head starts at
    // 300 ms and glides to 50 ms during the first 60 ms (2880 samples).
    // The reference is a twin that ran its glide over silence first: from then on it reads at the
    // very same delay. (A twin starting from 1/32, 50 ms at 150 BPM, would not do: the host's 50 ms
    // is 49.9999962, and whether the framework glides over that last fraction of a sample
    // depends on its version.)
    const int settle = 2880;
    const auto in = sine(2, 12000, 440.0, 48000.0);
    auto padded = silence(2, settle + in.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        padded.copyFrom(ch, settle, in, ch, 0, in.getNumSamples());

    ProcessorHarness gliding, settled;
    for (auto* h : {&gliding, &settled})
    {
        h->set(ParameterIds::sync, 0);
        h->set(ParameterIds::timems, 50);
        h->set(ParameterIds::time, 6);
        h->set(ParameterIds::feedback, 0);
        h->prepare(48000.0, block);
    }
    const auto outGliding = gliding.run(in);
    const auto outSettled = settled.run(padded);
    juce::AudioBuffer<float> afterSettling(2, in.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        afterSettling.copyFrom(ch, 0, outSettled, ch, settle, in.getNumSamples());
    EXPECT_EQ(lastDifference(outGliding, afterSettling, 0), 2880 - 2);

    // The output is the dry signal until the gliding head reaches the start of the recording. At
    // sample i the head is 14400 - 12000 (i + 1) / 2880 samples behind, so that is near 2787, late
    // in the glide; a start from any other time would move it by hundreds of samples.
    EXPECT_NEAR(firstDifference(outGliding, in), 2787, 2);
}
