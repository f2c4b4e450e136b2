#pragma once

#include "engine/FastTanh.h"
#include "engine/Glide.h"
#include "engine/RunBuffer.h"

#include <algorithm>

namespace vesk::engine
{
// Soft clipper of the feedback path: unity slope at zero, ceiling 1/g. More drive lowers the
// ceiling instead of raising quiet echoes. A change of drive glides (see setGlideLength).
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

    float process(float v) const noexcept { return FastTanh::of(gain * v) / gain; }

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
            }
            for (int i = 0; i < n; i += 4)
            {
                const auto fb = Lanes::load(feedback + i), g = Lanes::load(gains.data() + i);
                Lanes::store(outL + i, FastTanh::of<Lanes>(g * (fb * Lanes::load(echoL + i))) / g);
                Lanes::store(outR + i, FastTanh::of<Lanes>(g * (fb * Lanes::load(echoR + i))) / g);
            }
            return;
        }

        if (gain == 1.0f) // drive 0, the default: tanh(1 v) / 1 is tanh(v), without the divisions
        {
            for (int i = 0; i < n; i += 4)
            {
                const auto fb = Lanes::load(feedback + i);
                Lanes::store(outL + i, FastTanh::of<Lanes>(fb * Lanes::load(echoL + i)));
                Lanes::store(outR + i, FastTanh::of<Lanes>(fb * Lanes::load(echoR + i)));
            }
            return;
        }

        const auto g = Lanes::broadcast(gain);
        for (int i = 0; i < n; i += 4)
        {
            const auto fb = Lanes::load(feedback + i);
            Lanes::store(outL + i, FastTanh::of<Lanes>(g * (fb * Lanes::load(echoL + i))) / g);
            Lanes::store(outR + i, FastTanh::of<Lanes>(g * (fb * Lanes::load(echoR + i))) / g);
        }
    }

private:
    float gain = 1.0f;
    float target = 1.0f;
    Glide gainGlide;
    RunBuffer<float> gains{};
};
} // namespace vesk::engine
