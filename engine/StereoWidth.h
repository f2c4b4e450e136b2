#pragma once

#include "engine/Glide.h"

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
        const float f = factorGlide.isMoving()
                            ? juce::jlimit(0.0f, 1.0f, static_cast<float>(factorGlide.next()))
                            : factor;
        const float mid = 0.5f * (yL + yR);
        const float side = 0.5f * (yL - yR) * f;
        return {mid + side, mid - side, mid};
    }

private:
    float factor = 1.0f;
    Glide factorGlide;
};
} // namespace vesk::engine
