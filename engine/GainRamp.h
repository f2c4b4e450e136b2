#pragma once

#include "engine/RunSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::engine
{
// A gain that moves to each new target in a straight line (the framework's linear smoothed
// value: feedback and mix), handed out a run at a time.
class GainRamp
{
public:
    void reset(int rampLength, float value) noexcept
    {
        ramp.curve.smoothed.reset(rampLength);
        ramp.curve.smoothed.setCurrentAndTargetValue(value);
        ramp.forget();
    }

    void setTarget(float value) noexcept { ramp.curve.smoothed.setTargetValue(value); }

    // The values of the next `n` samples (at most maxRunLength).
    const float* next(int n) noexcept { return ramp.run(n); }

private:
    struct Line
    {
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothed;

        bool isMoving() const noexcept { return smoothed.isSmoothing(); }
        float next() noexcept { return smoothed.getNextValue(); }
        float rest() const noexcept { return smoothed.getTargetValue(); }
    };
    RunSmoother<Line> ramp;
};
} // namespace vesk::engine
