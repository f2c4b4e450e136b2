#pragma once

#include "engine/FastTanh.h"
#include "engine/Glide.h"
#include "engine/RunBuffer.h"

#include <algorithm>

namespace vesk::engine
{
// Soft clipper of the feedback path: tanh(g v) / g, unity slope at zero, ceiling 1/g. More drive
// lowers the ceiling instead of raising quiet echoes. A change of drive glides (see
// setGlideLength).
class TapeSaturator
{
public:
    // Samples over which a new drive is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { gainGlide.reset(samples, target); }

    void setDrive(float drivePercent) noexcept
    {
        target = 1.0f + drivePercent * 0.01f * 5.0f;
        gainGlide.setTarget(target);
        if (!gainGlide.isMoving())
            gain = target;
    }

    // Takes this block's drive at once (the first block after preparation).
    void settle() noexcept
    {
        gainGlide.jumpTo(target);
        gain = target;
    }

    float process(float v) const noexcept { return FastTanh::scaled(v, gain); }

    float getGain() const noexcept { return gain; }

    // Before the groups of a run of `n` samples: the gains of its samples while the drive glides.
    void beginRun(int n) noexcept
    {
        glidingRun = gainGlide.isMoving();
        if (!glidingRun)
        {
            limit = FastTanh::limitFor(gain);
            return;
        }
        for (int i = 0; i < n; ++i)
        {
            if (gainGlide.isMoving())
                gain = std::max(1.0f, static_cast<float>(gainGlide.next()));
            gains[static_cast<size_t>(i)] = gain;
            limits[static_cast<size_t>(i)] = FastTanh::limitFor(gain);
        }
    }

    // The fed-back echoes of the four samples from `i` of the run on: tanh(g (fb y)) / g for both
    // lines.
    template <typename Lanes>
    void group(int i, typename Lanes::F4 fb, typename Lanes::F4 yL, typename Lanes::F4 yR,
               typename Lanes::F4& sL, typename Lanes::F4& sR) const noexcept
    {
        const auto g = glidingRun ? Lanes::toDouble(Lanes::load(gains.data() + i))
                                  : Lanes::broadcast(static_cast<double>(gain));
        const auto h = glidingRun ? Lanes::load(limits.data() + i) : Lanes::broadcast(limit);
        sL = FastTanh::scaled<Lanes>(fb * yL, g, h);
        sR = FastTanh::scaled<Lanes>(fb * yR, g, h);
    }

private:
    float gain = 1.0f;
    float target = 1.0f;
    Glide gainGlide;
    RunBuffer<float> gains{};
    RunBuffer<double> limits{};
    bool glidingRun = false;
    double limit = FastTanh::limit; // FastTanh::limitFor(gain) while it rests
};
} // namespace vesk::engine
