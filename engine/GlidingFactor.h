#pragma once

#include "engine/RunSmoother.h"

#include <juce_core/juce_core.h>

namespace vesk::engine
{
// A factor between 0 and 1 set per block that glides to a new value (see setGlideLength) instead
// of stepping: the duck depth, the stereo width, the dry signal's gain.
class GlidingFactor
{
public:
    explicit GlidingFactor(float initial) noexcept { factor.curve.target = initial; }

    // Samples over which a new value is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { factor.curve.setGlideLength(samples); }

    void setTarget(float target) noexcept { factor.curve.setTarget(target); }

    // Takes the block's value at once (the first block after preparation).
    void settle() noexcept { factor.curve.settle(); }

    // Whether it rests at `v`.
    bool isAt(float v) const noexcept { return !factor.isMoving() && factor.curve.target == v; }

    // The values of the next `n` samples (one value while it rests).
    const float* run(int n) noexcept { return factor.run(n); }

private:
    struct UnitRange
    {
        float operator()(float v) const noexcept { return juce::jlimit(0.0f, 1.0f, v); }
    };
    RunSmoother<GlideCurve<UnitRange>> factor;
};
} // namespace vesk::engine
