#pragma once

#include "engine/GlidingFactor.h"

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
    void setGlideLength(int samples) noexcept { depth.setGlideLength(samples); }

    void setBlock(float duckPercent, float sr) noexcept
    {
        if (sr != rate)
        {
            rate = sr;
            release = std::exp(-1.0f / (0.25f * sr));
        }
        depth.setTarget(duckPercent * 0.01f);
    }

    // Takes this block's depth at once (the first block after preparation).
    void settle() noexcept { depth.settle(); }

    // The envelope after one more input peak.
    float follow(float peak) noexcept
    {
        if (peak > duckEnvelope)
            duckEnvelope = peak;
        else
            duckEnvelope *= release;
        return duckEnvelope;
    }

    // For the signal path, which follows the envelope of a run beside the onset detector's.
    float getEnvelope() const noexcept { return duckEnvelope; }
    void setEnvelope(float envelope) noexcept { duckEnvelope = envelope; }
    float getRelease() const noexcept { return release; }

    // No depth and none coming: every gain is exactly 1.
    bool isIdle() const noexcept { return depth.isAt(0.0f); }

    // The depths of the next `n` samples (one value while it rests).
    const float* depths(int n) noexcept { return depth.run(n); }

    // The gains for four envelope values and depths: 1 - (3 envelope, limited to 0 .. 1) depth.
    template <typename Lanes>
    static typename Lanes::F4 gains(typename Lanes::F4 envelope, typename Lanes::F4 depths) noexcept
    {
        const auto level =
            min(Lanes::broadcast(1.0f), max(Lanes::broadcast(0.0f), Lanes::broadcast(3.0f) * envelope));
        return Lanes::broadcast(1.0f) - level * depths;
    }

private:
    float duckEnvelope = 0.0f;
    float release = 0.0f;
    float rate = 0.0f;
    GlidingFactor depth{0.0f};
};
} // namespace vesk::engine
