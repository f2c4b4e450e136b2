#pragma once

#include "engine/RunBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

namespace vesk::engine
{
// A gain that moves to each new target in a straight line (the framework's linear smoothed
// value: feedback and mix), handed out a run at a time. A gain at rest costs nothing per sample:
// its buffer is filled once when it comes to rest.
class GainRamp
{
public:
    void reset(int rampLength, float value) noexcept
    {
        smoothed.reset(rampLength);
        smoothed.setCurrentAndTargetValue(value);
        filledWith = std::numeric_limits<float>::quiet_NaN();
    }

    void setTarget(float value) noexcept { smoothed.setTargetValue(value); }

    // The values of the next `n` samples (at most maxRunLength).
    const float* next(int n) noexcept
    {
        if (smoothed.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
                values[static_cast<size_t>(i)] = smoothed.getNextValue();
            filledWith = std::numeric_limits<float>::quiet_NaN();
        }
        else if (!(smoothed.getTargetValue() == filledWith))
        {
            filledWith = smoothed.getTargetValue();
            values.fill(filledWith);
        }
        return values.data();
    }

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothed;
    RunBuffer<float> values{};
    float filledWith = std::numeric_limits<float>::quiet_NaN();
};
} // namespace vesk::engine
