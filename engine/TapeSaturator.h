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

    // The fed-back echoes of a run: s = tanh(g (fb y)) / g for both lines, with the drive gliding
    // sample by sample while it moves. The outputs need room for the last group of four.
    template <typename Lanes>
    void process(const float* feedback, const float* echoL, const float* echoR, float* outL, float* outR,
                 int n) noexcept
    {
        if (gainGlide.isMoving())
        {
            for (int i = 0; i < n; ++i)
            {
                if (gainGlide.isMoving())
                    gain = std::max(1.0f, static_cast<float>(gainGlide.next()));
                gains[static_cast<size_t>(i)] = gain;
                limits[static_cast<size_t>(i)] = FastTanh::limitFor(gain);
            }
            for (int i = 0; i < n; i += 4)
            {
                const auto fb = Lanes::load(feedback + i);
                const auto g = Lanes::toDouble(Lanes::load(gains.data() + i));
                const auto h = Lanes::load(limits.data() + i);
                Lanes::store(outL + i, FastTanh::scaled<Lanes>(fb * Lanes::load(echoL + i), g, h));
                Lanes::store(outR + i, FastTanh::scaled<Lanes>(fb * Lanes::load(echoR + i), g, h));
            }
            return;
        }

        const auto g = Lanes::broadcast(static_cast<double>(gain));
        const auto h = Lanes::broadcast(FastTanh::limitFor(gain));
        for (int i = 0; i < n; i += 4)
        {
            const auto fb = Lanes::load(feedback + i);
            Lanes::store(outL + i, FastTanh::scaled<Lanes>(fb * Lanes::load(echoL + i), g, h));
            Lanes::store(outR + i, FastTanh::scaled<Lanes>(fb * Lanes::load(echoR + i), g, h));
        }
    }

private:
    float gain = 1.0f;
    float target = 1.0f;
    Glide gainGlide;
    RunBuffer<float> gains{};
    RunBuffer<double> limits{};
};
} // namespace vesk::engine
