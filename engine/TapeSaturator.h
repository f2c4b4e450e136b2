#pragma once

#include "engine/Glide.h"

#include <cmath>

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

    // Once per sample, before the two channels are processed.
    void nextSample() noexcept
    {
        if (gainGlide.isMoving())
            gain = std::max(1.0f, static_cast<float>(gainGlide.next()));
    }

    float process(float v) const noexcept { return std::tanh(gain * v) / gain; }

    float getGain() const noexcept { return gain; }

private:
    float gain = 1.0f;
    float target = 1.0f;
    Glide gainGlide;
};
} // namespace vesk::engine
