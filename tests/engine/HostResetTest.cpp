// A host's reset between blocks (CLAP's, the VST3 wrapper's when processing stops): from there
// on the delay is what a new instance prepared with the same values makes, every stage in use
// and in the middle of its glides; nothing of what played before comes back.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using namespace vesk::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Every stage at work: a long tail, wow and flutter, ducking, drive, ping-pong, an offset.
const std::pair<const char*, float> settings[] = {
    {ParameterIds::sync, 0.0f},      {ParameterIds::timems, 180.0f},   {ParameterIds::offset, 20.0f},
    {ParameterIds::feedback, 85.0f}, {ParameterIds::mix, 80.0f},       {ParameterIds::pingpong, 1.0f},
    {ParameterIds::lowcut, 300.0f},  {ParameterIds::highcut, 5000.0f}, {ParameterIds::drive, 60.0f},
    {ParameterIds::mod, 70.0f},      {ParameterIds::duck, 50.0f},      {ParameterIds::width, 60.0f}};

// Moved a block before the reset, so that their glides (and the dry signal's fade) are under way
// then.
const std::pair<const char*, float> moved[] = {
    {ParameterIds::timems, 10.0f},    {ParameterIds::feedback, 70.0f}, {ParameterIds::mix, 50.0f},
    {ParameterIds::highcut, 9000.0f}, {ParameterIds::drive, 30.0f},    {ParameterIds::mod, 20.0f},
    {ParameterIds::width, 90.0f},     {ParameterIds::dry, 0.0f}};

juce::AudioBuffer<float> noise(int length, int seed)
{
    juce::Random random(seed);
    juce::AudioBuffer<float> audio(2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            audio.setSample(ch, i, random.nextFloat() - 0.5f);
    return audio;
}
} // namespace

TEST(HostReset, StartsFromSilenceAsANewPreparedInstanceWithTheSameValues)
{
    // The saturator's oversampled way keeps its own memory: its filters and the early reads.
    for (const bool highQuality : {false, true})
    {
        SCOPED_TRACE(highQuality ? "high-quality saturation" : "plain saturation");
        ProcessorHarness played(2);
        played.processor.setHighQualitySaturation(highQuality);
        for (const auto& [id, value] : settings)
            played.set(id, value);
        played.prepare(rate, blockSize);
        played.run(noise(blockSize * 40, 5));
        // Glides under way when the reset comes.
        for (const auto& [id, value] : moved)
            played.set(id, value);
        auto block = noise(blockSize, 6);
        played.processBlock(block);

        played.processor.reset();

        ProcessorHarness fresh(2);
        fresh.processor.setHighQualitySaturation(highQuality);
        for (const auto& [id, value] : settings)
            fresh.set(id, value);
        for (const auto& [id, value] : moved)
            fresh.set(id, value);
        fresh.prepare(rate, blockSize);

        // A short burst at once and its echoes, which come while the glides of a fresh start run.
        auto after = silence(2, blockSize * 40);
        const auto burst = noise(500, 7);
        for (int ch = 0; ch < 2; ++ch)
            after.copyFrom(ch, 0, burst, ch, 0, burst.getNumSamples());
        const auto expected = fresh.run(after);
        const auto out = played.run(after);
        ASSERT_GT(expected.getMagnitude(burst.getNumSamples(), blockSize * 10), 0.02f) << "echoes";
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ(out.getSample(ch, i), expected.getSample(ch, i))
                    << "channel " << ch << ", sample " << i;
    }
}
