#pragma once

#include "engine/Lanes.h"

#include <algorithm>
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

    // The envelope: instant attack, the release factor per sample. The signal path follows it
    // beside the ducker's and hands over each run's values to `detect`.
    float getEnvelope() const noexcept { return onsetEnvelope; }
    void setEnvelope(float envelope) noexcept { onsetEnvelope = envelope; }
    float getRelease() const noexcept { return release; }

    // The onsets of a run of `n` samples, from the input peaks and the envelope after each of
    // them. One onset when
    // the envelope rises above 0.12 while armed; then it must fall below 0.04 to re-arm, and the
    // published level follows its peak in between (published once per run; the editor looks 40
    // times a second). Most runs hold no event and take a look at four samples at a time.
    template <typename Lanes> void detect(const float* envelope, const float* peaks, int n) noexcept
    {
        const int groups = n / 4 * 4;
        if (onsetArmed)
        {
            // While armed the envelope stays at or below the fire level, and a decayed value is
            // below it: it rises above it exactly where a peak does.
            auto largest = Lanes::broadcast(0.0f);
            for (int i = 0; i < groups; i += 4)
                largest = max(Lanes::load(peaks + i), largest);
            if (!(lanes::largestOf<Lanes>(largest) > fireLevel) && !anyAbove(peaks + groups, n - groups))
                return;
        }
        else
        {
            // No re-arming in the run: the level is the envelope's largest value, if larger.
            auto largest = Lanes::broadcast(0.0f), smallest = Lanes::broadcast(1.0f);
            for (int i = 0; i < groups; i += 4)
            {
                const auto e = Lanes::load(envelope + i);
                largest = max(e, largest);
                smallest = min(e, smallest);
            }
            float top = lanes::largestOf<Lanes>(largest), bottom = lanes::smallestOf<Lanes>(smallest);
            for (int i = groups; i < n; ++i)
            {
                top = std::max(top, envelope[i]);
                bottom = std::min(bottom, envelope[i]);
            }
            if (!(bottom < rearmLevel))
            {
                if (top > onsetLevel.load(std::memory_order_relaxed))
                    onsetLevel.store(top, std::memory_order_relaxed);
                return;
            }
        }
        detectEach(envelope, n);
    }

    // The same, one envelope value at a time.
    void detectEach(const float* envelope, int n) noexcept
    {
        float level = onsetLevel.load(std::memory_order_relaxed);
        bool raised = false;
        for (int i = 0; i < n; ++i)
        {
            const float e = envelope[i];
            if (onsetArmed)
            {
                if (e > fireLevel)
                {
                    onsetArmed = false;
                    level = e;
                    raised = false;
                    onsetLevel.store(e, std::memory_order_relaxed);
                    onsetCount.fetch_add(1, std::memory_order_relaxed);
                }
                continue;
            }
            if (e > level)
            {
                level = e;
                raised = true;
            }
            if (e < rearmLevel)
                onsetArmed = true;
        }
        if (raised)
            onsetLevel.store(level, std::memory_order_relaxed);
    }

private:
    static bool anyAbove(const float* peaks, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            if (peaks[i] > fireLevel)
                return true;
        return false;
    }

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
