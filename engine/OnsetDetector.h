#pragma once

#include <atomic>
#include <cmath>

namespace vesk::engine
{
// Reports input onsets to the editor: a peak envelope with a 50 ms release and hysteresis, so one
// note counts once. It rises above 0.12 to fire and must fall below 0.04 to re-arm.
class OnsetDetector
{
public:
    OnsetDetector(std::atomic<float>& levelOut, std::atomic<int>& countOut)
        : onsetLevel(levelOut), onsetCount(countOut)
    {
    }

    // The armed flag survives preparation: an onset in progress is not counted twice.
    void reset() noexcept { onsetEnvelope = 0.0f; }

    void setBlock(float sr) noexcept
    {
        if (sr != rate)
        {
            rate = sr;
            release = std::exp(-1.0f / (0.05f * sr));
        }
    }

    void process(float peak) noexcept
    {
        if (peak > onsetEnvelope)
            onsetEnvelope = peak;
        else
            onsetEnvelope *= release;

        if (onsetArmed)
        {
            if (onsetEnvelope > fireLevel)
            {
                onsetArmed = false;
                onsetLevel.store(onsetEnvelope, std::memory_order_relaxed);
                onsetCount.fetch_add(1, std::memory_order_relaxed);
            }
            return;
        }

        if (onsetEnvelope > onsetLevel.load(std::memory_order_relaxed))
            onsetLevel.store(onsetEnvelope, std::memory_order_relaxed);
        if (onsetEnvelope < rearmLevel)
            onsetArmed = true;
    }

private:
    static constexpr float fireLevel = 0.12f;
    static constexpr float rearmLevel = 0.04f;

    std::atomic<float>& onsetLevel;
    std::atomic<int>& onsetCount;
    float onsetEnvelope = 0.0f;
    float release = 0.0f;
    float rate = 0.0f;
    bool onsetArmed = true;
};
} // namespace vesk::engine
