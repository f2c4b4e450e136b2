#pragma once

#include "engine/Glide.h"
#include "engine/RunSmoother.h"

#include <juce_core/juce_core.h>

namespace vesk::engine
{
// A factor between 0 and 1 set per block that glides to a new value (see setGlideLength) instead
// of stepping: the duck depth, the stereo width, the dry signal's gain.
class GlidingFactor
{
public:
    explicit GlidingFactor(float initial) noexcept { factor.curve.value = initial; }

    // Samples over which a new value is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { factor.curve.glide.reset(samples, factor.curve.value); }

    void setTarget(float target) noexcept
    {
        factor.curve.value = target;
        factor.curve.glide.setTarget(target);
    }

    // Takes the block's value at once (the first block after preparation).
    void settle() noexcept { factor.curve.glide.jumpTo(factor.curve.value); }

    // Whether it rests at `v`.
    bool isAt(float v) const noexcept { return !factor.isMoving() && factor.curve.value == v; }

    // The values of the next `n` samples (one value while it rests).
    const float* run(int n) noexcept { return factor.run(n); }

private:
    struct Glided
    {
        float value = 0.0f;
        Glide glide;

        bool isMoving() const noexcept { return glide.isMoving(); }
        float next() noexcept
        {
            return glide.isMoving() ? juce::jlimit(0.0f, 1.0f, static_cast<float>(glide.next())) : value;
        }
        float rest() const noexcept { return value; }
    };
    RunSmoother<Glided> factor;
};
} // namespace vesk::engine
