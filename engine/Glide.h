#pragma once

#include <algorithm>

namespace vesk::engine
{
// A value that moves to a new target over a fixed number of samples along a smooth curve: it
// starts with the speed it had (zero from rest) and arrives at the target with zero speed, so
// neither the start nor the end of a move has a corner. A new target during a move starts a new
// curve from where the value is, at the speed it has. Positions are computed from the ends of the
// curve in double precision, never accumulated, and the last sample lands on the target exactly.
class Glide
{
public:
    // Length of a move in samples; the value jumps to `value` and rests there.
    void reset(int lengthInSamples, double value) noexcept
    {
        length = std::max(0, lengthInSamples);
        from = to = current = value;
        startSpeed = 0.0;
        done = length;
    }

    // Jumps to `value` and rests there, keeping the length.
    void jumpTo(double value) noexcept { reset(length, value); }

    void setTarget(double target) noexcept
    {
        if (target == to)
            return;
        if (length == 0)
        {
            jumpTo(target);
            return;
        }
        startSpeed = speed();
        from = current;
        to = target;
        done = 0;
    }

    bool isMoving() const noexcept { return done < length; }
    double getTarget() const noexcept { return to; }

    // The value one sample on.
    double next() noexcept { return advance(1); }

    // The value `samples` samples on (at most to the end of the move).
    double advance(int samples) noexcept
    {
        if (done >= length)
            return to;
        done = std::min(length, done + samples);
        if (done == length)
        {
            current = to;
            return to;
        }
        const double t = static_cast<double>(done) / static_cast<double>(length);
        const double u = 1.0 - t;
        // Cubic Hermite curve: from `from` at `startSpeed` to `to` at rest.
        current = from + (to - from) * (t * t * (3.0 - 2.0 * t)) + startSpeed * length * (t * u * u);
        return current;
    }

    // Change per sample at the present position.
    double speed() const noexcept
    {
        if (done >= length)
            return 0.0;
        const double t = static_cast<double>(done) / static_cast<double>(length);
        const double u = 1.0 - t;
        return (to - from) * (6.0 * t * u) / length + startSpeed * (u * (1.0 - 3.0 * t));
    }

private:
    int length = 0;
    int done = 0;
    double from = 0.0, to = 0.0, current = 0.0;
    double startSpeed = 0.0;
};
} // namespace vesk::engine
