#pragma once

#include "engine/Glide.h"
#include "engine/RunBuffer.h"

#include <juce_core/juce_core.h>

namespace vesk::engine
{
// A factor between 0 and 1 set per block that glides to a new value (see setGlideLength) instead
// of stepping: the duck depth, the stereo width, the dry signal's gain.
class GlidingFactor
{
public:
    explicit GlidingFactor(float initial) noexcept : value(initial) {}

    // Samples over which a new value is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { glide.reset(samples, value); }

    void setTarget(float target) noexcept
    {
        value = target;
        glide.setTarget(value);
    }

    // Takes the block's value at once (the first block after preparation).
    void settle() noexcept { glide.jumpTo(value); }

    // Whether it rests at `v`.
    bool isAt(float v) const noexcept { return !glide.isMoving() && value == v; }

    float next() noexcept
    {
        return glide.isMoving() ? juce::jlimit(0.0f, 1.0f, static_cast<float>(glide.next())) : value;
    }

    // The values of the next `n` samples (one value while it rests).
    const float* run(int n) noexcept
    {
        if (glide.isMoving())
        {
            for (int i = 0; i < n; ++i)
                values[static_cast<size_t>(i)] = next();
            filledWith = -1.0f;
        }
        else if (!(value == filledWith))
        {
            values.fill(value);
            filledWith = value;
        }
        return values.data();
    }

private:
    float value;
    Glide glide;
    RunBuffer<float> values{};
    float filledWith = -1.0f; // what `values` holds throughout, if anything
};
} // namespace vesk::engine
