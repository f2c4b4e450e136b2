#pragma once

#include "engine/GlidingFactor.h"

namespace vesk::engine
{
// Mid/side width of the wet signal: 1 leaves the lines as they are, 0 gives both sides the mid.
// A change of width glides (see setGlideLength) instead of stepping the side signal.
class StereoWidth
{
public:
    // Samples over which a new width is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { factor.setGlideLength(samples); }

    void setBlock(float widthPercent) noexcept { factor.setTarget(widthPercent * 0.01f); }

    // Takes this block's width at once (the first block after preparation).
    void settle() noexcept { factor.settle(); }

    // The width factors of the next `n` samples (one value while it rests).
    const float* factors(int n) noexcept { return factor.run(n); }

    // Four samples of both lines: the mid, and the sides widened by the factors.
    template <typename Lanes> struct Wet
    {
        typename Lanes::F4 left, right, mid;
    };

    template <typename Lanes>
    static Wet<Lanes> apply(typename Lanes::F4 yL, typename Lanes::F4 yR, typename Lanes::F4 f) noexcept
    {
        const auto half = Lanes::broadcast(0.5f);
        const auto mid = half * (yL + yR);
        const auto side = half * (yL - yR) * f;
        return {mid + side, mid - side, mid};
    }

private:
    GlidingFactor factor{1.0f};
};
} // namespace vesk::engine
