/*
 * Synthesises a fixed stereo phrase by mixing decaying plucked notes into one buffer. One seeded
 * generator supplies the noise for the notes in table order, so reordering or inserting a note
 * changes the sound of those after it.
 */
#include "ExamplePhrase.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vesk::tools
{
namespace
{
// A Karplus-Strong string: a noise burst circulating through an averaging delay.
void pluck(juce::AudioBuffer<float>& out, double sampleRate, double startSeconds, double hz, float level,
           float pan, juce::Random& random)
{
    // Rounded down to whole samples: 48000 / 220 gives 218. It must not reach 0, since the loop
    // index is taken modulo it.
    const auto period = static_cast<size_t>(sampleRate / hz);
    std::vector<float> loop(period);
    for (auto& s : loop)
        s = random.nextFloat() * 2.0f - 1.0f;

    const auto start = static_cast<int>(startSeconds * sampleRate);
    const auto length = static_cast<int>(1.6 * sampleRate);
    // Linear panning: level 0.45 at pan 0.30 gives 0.315 left and 0.135 right.
    const float gains[2] = {level * (1.0f - pan), level * pan};
    size_t index = 0;
    for (int i = 0; i < length && start + i < out.getNumSamples(); ++i)
    {
        const size_t next = (index + 1) % period;
        const float sample = loop[index];
        // Averaging neighbours dulls the tone on every pass; 0.996 makes the low partials fade
        // too.
        loop[index] = 0.996f * 0.5f * (loop[index] + loop[next]);
        index = next;
        // Added rather than set, because notes start before earlier ones have ended.
        for (int ch = 0; ch < 2; ++ch)
            out.addSample(ch, start + i, sample * gains[ch]);
    }
}
} // namespace

juce::AudioBuffer<float> examplePhrase(double sampleRate)
{
    juce::AudioBuffer<float> phrase(2, static_cast<int>(6.0 * sampleRate));
    phrase.clear();

    juce::Random random(20261220);
    const double notes[][3] = {{0.00, 220.00, 0.30}, {0.40, 329.63, 0.55}, {0.80, 293.66, 0.45},
                               {1.20, 440.00, 0.70}, {2.40, 196.00, 0.35}, {2.60, 246.94, 0.65}};
    for (const auto& n : notes)
        pluck(phrase, sampleRate, n[0], n[1], 0.45f, static_cast<float>(n[2]), random);
    return phrase;
}
} // namespace vesk::tools
