#pragma once

#include <cmath>

namespace vesk::engine
{
// Soft clipper of the feedback path: unity slope at zero, ceiling 1/g. More drive lowers the
// ceiling instead of raising quiet echoes.
class TapeSaturator
{
public:
    void setDrive(float drivePercent) noexcept { gain = 1.0f + drivePercent * 0.01f * 5.0f; }

    float process(float v) const noexcept { return std::tanh(gain * v) / gain; }

    float getGain() const noexcept { return gain; }

private:
    float gain = 1.0f;
};
} // namespace vesk::engine
