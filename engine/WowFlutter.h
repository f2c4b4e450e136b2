#pragma once

#include "engine/Glide.h"

#include <cmath>

namespace vesk::engine
{
// Two free-running sines that wobble the read heads: 0.6 Hz wow and 7.3 Hz flutter. No random
// part, so a render is repeatable. A change of depth glides (see setGlideLength), because a
// depth that jumps moves the read heads by up to 211 samples at once.
class WowFlutter
{
public:
    void reset() noexcept
    {
        wowPhase = 0.0f;
        flutterPhase = 0.0f;
    }

    // Samples over which a new depth is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { amountGlide.reset(samples, amount); }

    // Per block: `modPercent` is the `mod` parameter, `sr` the sample rate.
    void setBlock(float modPercent, float sr) noexcept
    {
        amount = modPercent * 0.01f;
        rate = sr;
        wowIncrement = 3.7699115f / sr;
        flutterIncrement = 45.867256f / sr;
        wowDepth = amount * 0.004f * sr;
        flutterDepth = amount * 0.0004f * sr;
        amountGlide.setTarget(amount);
    }

    // Takes this block's depth at once (the first block after preparation).
    void settle() noexcept { amountGlide.jumpTo(amount); }

    // Advances both phases (even at zero depth) and returns the read offset in samples.
    float next() noexcept
    {
        constexpr float twoPi = 6.2831855f;
        wowPhase += wowIncrement;
        flutterPhase += flutterIncrement;
        if (wowPhase > twoPi)
            wowPhase -= twoPi;
        if (flutterPhase > twoPi)
            flutterPhase -= twoPi;
        if (amountGlide.isMoving())
        {
            const auto a = static_cast<float>(amountGlide.next());
            return a * 0.0004f * rate * std::sin(flutterPhase) + a * 0.004f * rate * std::sin(wowPhase);
        }
        return flutterDepth * std::sin(flutterPhase) + wowDepth * std::sin(wowPhase);
    }

private:
    float wowPhase = 0.0f;
    float flutterPhase = 0.0f;
    float wowIncrement = 0.0f;
    float flutterIncrement = 0.0f;
    float wowDepth = 0.0f;
    float flutterDepth = 0.0f;
    float amount = 0.0f;
    float rate = 48000.0f;
    Glide amountGlide;
};
} // namespace vesk::engine
