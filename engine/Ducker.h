#pragma once

#include "engine/Glide.h"
#include "engine/RunBuffer.h"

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
        if (sr != rate)
        {
            rate = sr;
            release = std::exp(-1.0f / (0.25f * sr));
        }
        depthGlide.setTarget(depth);
    }

    // Takes this block's depth at once (the first block after preparation).
    void settle() noexcept { depthGlide.jumpTo(depth); }

    // `peak` is the larger magnitude of the two input samples.
    float gain(float peak) noexcept
    {
        const float level = juce::jlimit(0.0f, 1.0f, 3.0f * follow(peak));
        return 1.0f - level * nextDepth();
    }

    // The envelope after one more input peak.
    float follow(float peak) noexcept
    {
        if (peak > duckEnvelope)
            duckEnvelope = peak;
        else
            duckEnvelope *= release;
        return duckEnvelope;
    }

    // The depths of the next `n` samples (one value while it rests).
    const float* depths(int n) noexcept
    {
        if (depthGlide.isMoving())
        {
            for (int i = 0; i < n; ++i)
                depthBuffer[static_cast<size_t>(i)] = nextDepth();
            filledWith = -1.0f;
        }
        else if (!(depth == filledWith))
        {
            depthBuffer.fill(depth);
            filledWith = depth;
        }
        return depthBuffer.data();
    }

    // The gains for four envelope values and depths: 1 - (3 envelope, limited to 0 .. 1) depth.
    template <typename Lanes>
    static typename Lanes::F4 gains(typename Lanes::F4 envelope, typename Lanes::F4 depths) noexcept
    {
        const auto level =
            min(Lanes::broadcast(1.0f), max(Lanes::broadcast(0.0f), Lanes::broadcast(3.0f) * envelope));
        return Lanes::broadcast(1.0f) - level * depths;
    }

private:
    float nextDepth() noexcept
    {
        return depthGlide.isMoving() ? juce::jlimit(0.0f, 1.0f, static_cast<float>(depthGlide.next()))
                                     : depth;
    }

    float duckEnvelope = 0.0f;
    float depth = 0.0f;
    float release = 0.0f;
    float rate = 0.0f;
    Glide depthGlide;
    RunBuffer<float> depthBuffer{};
    float filledWith = -1.0f; // what depthBuffer holds throughout, if anything
};
} // namespace vesk::engine
