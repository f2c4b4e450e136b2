#pragma once

#include "engine/Glide.h"
#include "engine/RunBuffer.h"

#include <optional>

namespace vesk::engine
{
// A value that moves along `Curve` to each new target, handed out a run at a time: one value per
// sample while it moves; at rest the buffer holds the resting value throughout, filled once when
// the value comes to rest, so a value at rest costs nothing per sample. `Curve` has isMoving(),
// next() (the value one sample on) and rest() (the value it rests at).
template <typename Curve> class RunSmoother
{
public:
    Curve curve;

    bool isMoving() const noexcept { return curve.isMoving(); }

    // The values of the next `n` samples (at most maxRunLength).
    const float* run(int n) noexcept
    {
        if (curve.isMoving())
        {
            for (int i = 0; i < n; ++i)
                values[static_cast<size_t>(i)] = curve.next();
            restingAt.reset();
        }
        else if (const float value = curve.rest(); !(restingAt && *restingAt == value))
        {
            values.fill(value);
            restingAt = value;
        }
        return values.data();
    }

    // The buffer is filled afresh at the next run (after the curve jumped).
    void forget() noexcept { restingAt.reset(); }

private:
    RunBuffer<float> values{};
    std::optional<float> restingAt; // the value the buffer holds throughout, if it does
};

// A RunSmoother's curve for a value set per block that glides to each new target (see
// setGlideLength) instead of stepping: the values on the way pass through `Limit` (a function
// object), the target itself is held as set.
template <typename Limit> struct GlideCurve
{
    float target = 0.0f;
    Glide glide;

    // Samples over which a new target is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { glide.reset(samples, target); }
    void setTarget(float value) noexcept
    {
        target = value;
        glide.setTarget(value);
    }
    // Takes the target at once (the first block after preparation).
    void settle() noexcept { glide.jumpTo(target); }

    bool isMoving() const noexcept { return glide.isMoving(); }
    float next() noexcept { return glide.isMoving() ? Limit{}(static_cast<float>(glide.next())) : target; }
    float rest() const noexcept { return target; }
};

// The values on the way as the glide gives them.
struct Unlimited
{
    float operator()(float v) const noexcept { return v; }
};
} // namespace vesk::engine
