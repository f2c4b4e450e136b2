#pragma once

#include <cmath>

namespace vesk::engine
{
// Two free-running sines that wobble the read heads: 0.6 Hz wow and 7.3 Hz flutter. No random
// part, so a render is repeatable.
class WowFlutter
{
public:
    void reset() noexcept
    {
        wowPhase = 0.0f;
        flutterPhase = 0.0f;
    }

    // Per block: `modPercent` is the `mod` parameter, `sr` the sample rate.
    void setBlock(float modPercent, float sr) noexcept
    {
        const float amount = modPercent * 0.01f;
        wowIncrement = 3.7699115f / sr;
        flutterIncrement = 45.867256f / sr;
        wowDepth = amount * 0.004f * sr;
        flutterDepth = amount * 0.0004f * sr;
    }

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
        return flutterDepth * std::sin(flutterPhase) + wowDepth * std::sin(wowPhase);
    }

private:
    float wowPhase = 0.0f;
    float flutterPhase = 0.0f;
    float wowIncrement = 0.0f;
    float flutterIncrement = 0.0f;
    float wowDepth = 0.0f;
    float flutterDepth = 0.0f;
};
} // namespace vesk::engine
