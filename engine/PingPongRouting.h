#pragma once

#include "engine/Glide.h"

namespace vesk::engine
{
// What enters the two lines: straight (each line its own input plus its own echo) or ping-pong
// (the summed input into the left line, each line's echo into the other). Switching fades from
// one routing to the other (see setGlideLength) instead of cutting the lines' input mid-sample.
class PingPongRouting
{
public:
    // Samples of the fade; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { fade.reset(samples, pingPong ? 1.0 : 0.0); }

    void setBlock(bool on) noexcept
    {
        pingPong = on;
        fade.setTarget(on ? 1.0 : 0.0);
    }

    // Takes this block's routing at once (the first block after preparation).
    void settle() noexcept { fade.jumpTo(pingPong ? 1.0 : 0.0); }

    struct LineInputs
    {
        float left, right;
    };

    // From the input samples and the saturated echoes of both lines.
    LineInputs lineInputs(float xL, float xR, float sL, float sR) noexcept
    {
        if (!fade.isMoving())
            return pingPong ? LineInputs{0.5f * (xL + xR) + sR, sL} : LineInputs{xL + sL, xR + sR};

        const auto p = static_cast<float>(fade.next());
        const LineInputs straight{xL + sL, xR + sR};
        const LineInputs crossed{0.5f * (xL + xR) + sR, sL};
        return {straight.left + (crossed.left - straight.left) * p,
                straight.right + (crossed.right - straight.right) * p};
    }

    // The line inputs of a run, as (left, right) pairs. `pairs` needs room for the last group of
    // four; a mono input passes the same channel twice.
    template <typename Lanes>
    void process(const float* xL, const float* xR, const float* sL, const float* sR, float* pairs,
                 int n) noexcept
    {
        if (fade.isMoving())
        {
            for (int i = 0; i < n; ++i)
            {
                const auto w = lineInputs(xL[i], xR[i], sL[i], sR[i]);
                pairs[2 * i] = w.left;
                pairs[2 * i + 1] = w.right;
            }
            return;
        }
        for (int i = 0; i < n; i += 4)
        {
            const auto l = Lanes::load(xL + i), r = Lanes::load(xR + i);
            const auto echoL = Lanes::load(sL + i), echoR = Lanes::load(sR + i);
            if (pingPong)
                Lanes::interleave(Lanes::broadcast(0.5f) * (l + r) + echoR, echoL, pairs + 2 * i);
            else
                Lanes::interleave(l + echoL, r + echoR, pairs + 2 * i);
        }
    }

private:
    bool pingPong = false;
    Glide fade;
};
} // namespace vesk::engine
