#pragma once

#include "engine/FastTanh.h"
#include "engine/Oversampler.h"
#include "engine/RunBuffer.h"
#include "engine/RunSmoother.h"

#include <algorithm>
#include <array>

namespace vesk::engine
{
// Soft clipper of the feedback path: tanh(g v) / g, unity slope at zero, ceiling 1/g. More drive
// lowers the ceiling instead of raising quiet echoes. A change of drive glides (see
// setGlideLength). Computed at the sample rate (as the design has it: harmonics above half the
// rate fold back as inharmonic tones), or at four times it without folding
// (processOversampled, Oversampler::latency samples late).
class TapeSaturator
{
public:
    TapeSaturator() noexcept { gains.curve.target = 1.0f; }

    // Samples over which a new drive is reached; 0 (the default) switches at once.
    void setGlideLength(int samples) noexcept { gains.curve.setGlideLength(samples); }

    void setDrive(float drivePercent) noexcept
    {
        gains.curve.setTarget(1.0f + drivePercent * 0.01f * 5.0f);
        if (!gains.isMoving())
            gain = gains.curve.target;
    }

    // Takes this block's drive at once (the first block after preparation).
    void settle() noexcept
    {
        gains.curve.settle();
        gain = gains.curve.target;
    }

    float getGain() const noexcept { return gain; }

    // Before the groups of a run of `n` samples: the gains of its samples while the drive glides.
    void beginRun(int n) noexcept
    {
        glidingRun = gains.isMoving();
        if (!glidingRun)
        {
            limit = FastTanh::limitFor(gain);
            limit8 = FastTanh::limitFor8(gain);
            return;
        }
        runGains = gains.run(n);
        for (int i = 0; i < n; ++i)
        {
            limits[static_cast<size_t>(i)] = FastTanh::limitFor(runGains[i]);
            limits8[static_cast<size_t>(i)] = FastTanh::limitFor8(runGains[i]);
        }
        if (n > 0)
            gain = runGains[n - 1];
    }

    // The fed-back echoes of the four samples from `i` of the run on: tanh(g (fb y)) / g for both
    // lines.
    template <typename Lanes>
    void group(int i, typename Lanes::F4 fb, typename Lanes::F4 yL, typename Lanes::F4 yR,
               typename Lanes::F4& sL, typename Lanes::F4& sR) const noexcept
    {
        const auto g = glidingRun ? Lanes::toDouble(Lanes::load(runGains + i))
                                  : Lanes::broadcast(static_cast<double>(gain));
        const auto h = glidingRun ? Lanes::load(limits.data() + i) : Lanes::broadcast(limit);
        sL = FastTanh::scaled<Lanes>(fb * yL, g, h);
        sR = FastTanh::scaled<Lanes>(fb * yR, g, h);
    }

    // The fed-back echoes of the `n` samples from `start` of the run on, oversampled, for both
    // lines: the saturator's output is Oversampler::latency samples behind its input. The
    // outputs need room for the last group of eight.
    template <typename Lanes>
    void processOversampled(const float* feedback, const float* yL, const float* yR, float* sL, float* sR,
                            int start, int n) noexcept
    {
        RunBuffer<float> vL, vR;
        for (int i = 0; i < n; i += 4)
        {
            const auto fb = Lanes::load(feedback + start + i);
            Lanes::store(vL.data() + i, fb * Lanes::load(yL + i));
            Lanes::store(vR.data() + i, fb * Lanes::load(yR + i));
        }
        const float* g = glidingRun ? runGains + start : nullptr;
        const float* h = glidingRun ? limits8.data() + start : nullptr;
        oversamplers[0].process<Lanes>(vL.data(), sL, n, gain, limit8, g, h);
        oversamplers[1].process<Lanes>(vR.data(), sR, n, gain, limit8, g, h);
    }

    // The oversampled saturator ready, silent (allocates on first use).
    void prepareOversampling()
    {
        for (auto& o : oversamplers)
            o.prepare();
    }

    // Silence in the oversampled saturator.
    void resetOversampling() noexcept
    {
        for (auto& o : oversamplers)
            o.reset();
    }

private:
    // The drive's gain g never falls below 1 on its way to a new one.
    struct AtLeastOne
    {
        float operator()(float g) const noexcept { return std::max(1.0f, g); }
    };
    float gain = 1.0f; // the gain at the end of the last run (throughout it while it rests)
    RunSmoother<GlideCurve<AtLeastOne>> gains;
    const float* runGains = nullptr; // the gains of the run while it glides
    RunBuffer<double> limits{};
    RunBuffer<float> limits8{};
    std::array<Oversampler, 2> oversamplers{};
    bool glidingRun = false;
    double limit = FastTanh::limit; // FastTanh::limitFor(gain) while it rests
    float limit8 = static_cast<float>(FastTanh::limit);
};
} // namespace vesk::engine
