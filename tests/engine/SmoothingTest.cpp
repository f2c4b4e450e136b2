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

TEST(Smoothing, TheFirstBlockStartsAtItsOwnDelayTimes)
{
    // Whatever note value `time` holds, a free time starts where it is: an offline render with a
    // 20 ms delay echoes after 20 ms, not after a glide from the note value at 150 BPM.
    const auto in = impulse(2, 12000, 0, 0.5f);
    for (const int noteIndex : {0, 6, 11})
    {
        ProcessorHarness h;
        h.openFilters();
        h.set(ParameterIds::sync, 0);
        h.set(ParameterIds::timems, 20);
        h.set(ParameterIds::offset, 50);
        h.set(ParameterIds::time, static_cast<float>(noteIndex));
        h.prepare(48000.0, block);
        const auto out = h.run(in);
        for (int ch = 0; ch < 2; ++ch)
        {
            const int echo = peakIndex(out, ch, 64, 12000);
            EXPECT_GE(echo, ch == 0 ? 960 : 1440) << "note " << noteIndex << " channel " << ch;
            EXPECT_LE(echo, ch == 0 ? 962 : 1442) << "note " << noteIndex << " channel " << ch;
        }
        EXPECT_LT(peakLevel(out, 0, 64, 900), 1e-6f) << "no smeared glide before the echo";
    }

    // A preparation later (a new rate, a new render) starts at the then current times again.
    ProcessorHarness h;
    h.openFilters();
    h.set(ParameterIds::sync, 0);
    h.set(ParameterIds::timems, 500);
    h.prepare(48000.0, block);
    h.run(in);
    h.set(ParameterIds::timems, 20);
    h.prepare(44100.0, block);
    const auto again = h.run(in);
    EXPECT_NEAR(peakIndex(again, 0, 64, 12000), 882, 2);
}
