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

    // The line inputs of the first `count` (1 to 4) samples of a group, from the input samples
    // and the saturated echoes of both lines; a mono input passes the same channel twice.
    template <typename Lanes>
    void group(typename Lanes::F4 xL, typename Lanes::F4 xR, typename Lanes::F4 sL, typename Lanes::F4 sR,
               typename Lanes::F4& wL, typename Lanes::F4& wR, int count) noexcept
    {
        if (fade.isMoving())
        {
            float x[2][4], e[2][4], w[2][4] = {};
            Lanes::store(x[0], xL);
            Lanes::store(x[1], xR);
            Lanes::store(e[0], sL);
            Lanes::store(e[1], sR);
            for (int i = 0; i < count; ++i)
            {
                const auto inputs = lineInputs(x[0][i], x[1][i], e[0][i], e[1][i]);
                w[0][i] = inputs.left;
                w[1][i] = inputs.right;
            }
            wL = Lanes::load(w[0]);
            wR = Lanes::load(w[1]);
            return;
        }
        if (pingPong)
        {
            wL = Lanes::broadcast(0.5f) * (xL + xR) + sR;
            wR = sL;
        }
        else
        {
            wL = xL + sL;
            wR = xR + sR;
        }
    }

private:
    bool pingPong = false;
    Glide fade;
};
} // namespace vesk::engine
