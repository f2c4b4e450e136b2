#pragma once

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
} // namespace vesk::engine
