#pragma once

#include "engine/Lanes.h"
#include "engine/RunBuffer.h"
#include "engine/RunSmoother.h"
#include "engine/SineOscillator.h"

namespace vesk::engine
{
// Two free-running sines that wobble the read heads: 0.6 Hz wow and 7.3 Hz flutter. No random
// part, so a render is repeatable. A change of depth glides (see setGlideLength), because a
// depth that jumps moves the read heads by up to 211 samples at once.
class WowFlutter
{
public:
    // The two rates as phase steps per second, 2 pi f in single precision.
    static constexpr float twoPi = 2.0f * 3.14159265358979f;
    static constexpr float wowRadiansPerSecond = twoPi * 0.6f;
    static constexpr float flutterRadiansPerSecond = twoPi * 7.3f;
    // How far each moves the read heads at full depth, either way: 4 ms of wow, 0.4 ms of flutter.
    static constexpr float wowSeconds = 0.004f;
    static constexpr float flutterSeconds = 0.0004f;

    void reset() noexcept
    {
        wow.reset();
        flutter.reset();
    }

    // Samples over which a new depth is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { amounts.curve.setGlideLength(samples); }

    // Per block: `modPercent` is the `mod` parameter, `sr` the sample rate.
    void setBlock(float modPercent, float sr) noexcept
    {
        const float amount = modPercent * 0.01f;
        if (sr != rate)
        {
            rate = sr;
            wow.setIncrement(wowRadiansPerSecond / sr);
            flutter.setIncrement(flutterRadiansPerSecond / sr);
        }
        wowDepth = amount * wowSeconds * sr;
        flutterDepth = amount * flutterSeconds * sr;
        amounts.curve.setTarget(amount);
    }

    // Takes this block's depth at once (the first block after preparation).
    void settle() noexcept { amounts.curve.settle(); }

    // Advances both phases (even at zero depth) and returns the read offset in samples.
    float next() noexcept
    {
        RunBuffer<float> m{};
        run<lanes::portable::Set>(m.data(), 1);
        return m[0];
    }

    // The read offsets of the next `n` samples. Returns false, leaving `offsets` alone, when they
    // are all zero (no depth and none coming): then the phases only advance.
    template <typename Lanes> bool run(float* offsets, int n) noexcept
    {
        if (!amounts.isMoving() && wowDepth == 0.0f && flutterDepth == 0.0f)
        {
            wow.skip(n);
            flutter.skip(n);
            return false;
        }
        flutter.run<Lanes>(flutterSines.data(), n);
        wow.run<Lanes>(wowSines.data(), n);
        if (amounts.isMoving())
        {
            const float* a = amounts.run(n);
            for (int i = 0; i < n; ++i)
                offsets[i] = a[i] * flutterSeconds * rate * flutterSines[static_cast<size_t>(i)] +
                             a[i] * wowSeconds * rate * wowSines[static_cast<size_t>(i)];
            return true;
        }
        // At rest, four at a time: the same products and sum.
        const auto depthF = Lanes::broadcast(flutterDepth), depthW = Lanes::broadcast(wowDepth);
        for (int i = 0; i < n; i += 4)
            Lanes::store(offsets + i, depthF * Lanes::load(flutterSines.data() + i) +
                                          depthW * Lanes::load(wowSines.data() + i));
        return true;
    }

private:
    SineOscillator wow, flutter;
    RunBuffer<float> wowSines{}, flutterSines{};
    float wowDepth = 0.0f;
    float flutterDepth = 0.0f;
    float rate = 0.0f;
    RunSmoother<GlideCurve<Unlimited>> amounts; // the depth, 0 to 1 (the `mod` parameter)
};
} // namespace vesk::engine
