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
    // 1/32 at 150 BPM is 50 ms, the same as the free time: no glide at all.
    // 1/8D at 150 BPM is 300 ms: the read head glides to 50 ms during the first 60 ms.
    const auto in = sine(2, 12000, 440.0, 48000.0);
    ProcessorHarness noGlide, glide;
    for (auto* h : {&noGlide, &glide})
    {
        h->set(ParameterIds::sync, 0);
        h->set(ParameterIds::timems, 50);
        h->set(ParameterIds::feedback, 0);
    }
    noGlide.set(ParameterIds::time, 0);
    glide.set(ParameterIds::time, 6);
    noGlide.prepare(48000.0, block);
    glide.prepare(48000.0, block);
    EXPECT_EQ(lastDifference(glide.run(in), noGlide.run(in), 0), 2880 - 2);
}
