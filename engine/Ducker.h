#pragma once

#include "engine/Glide.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace vesk::engine
{
// Pushes the echoes down while the input is loud: instant attack, 250 ms release. A change of
// depth glides (see setGlideLength) instead of stepping the echo level.
class Ducker
{
public:
    void reset() noexcept { duckEnvelope = 0.0f; }

    // Samples over which a new depth is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { depthGlide.reset(samples, depth); }

    void setBlock(float duckPercent, float sr) noexcept
    {
        depth = duckPercent * 0.01f;
        release = std::exp(-1.0f / (0.25f * sr));
        depthGlide.setTarget(depth);
    }

    // Takes this block's depth at once (the first block after preparation).
    void settle() noexcept { depthGlide.jumpTo(depth); }

    // `peak` is the larger magnitude of the two input samples.
    float gain(float peak) noexcept
    {
        if (peak > duckEnvelope)
            duckEnvelope = peak;
        else
            duckEnvelope *= release;
        const float level = juce::jlimit(0.0f, 1.0f, 3.0f * duckEnvelope);
        const float d =
            depthGlide.isMoving() ? juce::jlimit(0.0f, 1.0f, static_cast<float>(depthGlide.next())) : depth;
        return 1.0f - level * d;
    }

private:
    float duckEnvelope = 0.0f;
    float depth = 0.0f;
    float release = 0.0f;
    Glide depthGlide;
};
} // namespace vesk::engine
