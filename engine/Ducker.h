#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace vesk::engine
{
// Pushes the echoes down while the input is loud: instant attack, 250 ms release.
class Ducker
{
public:
    void reset() noexcept { duckEnvelope = 0.0f; }

    void setBlock(float duckPercent, float sr) noexcept
    {
        depth = duckPercent * 0.01f;
        release = std::exp(-1.0f / (0.25f * sr));
    }

    // `peak` is the larger magnitude of the two input samples.
    float gain(float peak) noexcept
    {
        if (peak > duckEnvelope)
            duckEnvelope = peak;
        else
            duckEnvelope *= release;
        const float level = juce::jlimit(0.0f, 1.0f, 3.0f * duckEnvelope);
        return 1.0f - level * depth;
    }

private:
    float duckEnvelope = 0.0f;
    float depth = 0.0f;
    float release = 0.0f;
};
} // namespace vesk::engine
