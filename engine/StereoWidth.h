#pragma once

#include "engine/Glide.h"
#include "engine/RunBuffer.h"

#include <juce_core/juce_core.h>

namespace vesk::engine
{
// Mid/side width of the wet signal: 1 leaves the lines as they are, 0 gives both sides the mid.
// A change of width glides (see setGlideLength) instead of stepping the side signal.
class StereoWidth
{
public:
    // Samples over which a new width is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { factorGlide.reset(samples, factor); }

    void setBlock(float widthPercent) noexcept
    {
        factor = widthPercent * 0.01f;
        factorGlide.setTarget(factor);
    }

    // Takes this block's width at once (the first block after preparation).
    void settle() noexcept { factorGlide.jumpTo(factor); }

    struct Pair
    {
        float left, right, mid;
    };

    Pair process(float yL, float yR) noexcept
    {
        const float f = nextFactor();
        const float mid = 0.5f * (yL + yR);
        const float side = 0.5f * (yL - yR) * f;
        return {mid + side, mid - side, mid};
    }

    // The width factors of the next `n` samples (one value while it rests).
    const float* factors(int n) noexcept
    {
        if (factorGlide.isMoving())
        {
            for (int i = 0; i < n; ++i)
                factorBuffer[static_cast<size_t>(i)] = nextFactor();
            filledWith = -1.0f;
        }
        else if (!(factor == filledWith))
        {
            factorBuffer.fill(factor);
            filledWith = factor;
        }
        return factorBuffer.data();
    }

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
    float nextFactor() noexcept
    {
        return factorGlide.isMoving() ? juce::jlimit(0.0f, 1.0f, static_cast<float>(factorGlide.next()))
                                      : factor;
    }

    float factor = 1.0f;
    Glide factorGlide;
    RunBuffer<float> factorBuffer{};
    float filledWith = -1.0f; // what factorBuffer holds throughout, if anything
};
} // namespace vesk::engine
