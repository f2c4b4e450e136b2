#pragma once

#include <atomic>

namespace vesk::engine
{
// A meter value shared by the audio thread and the editor: the audio thread raises it to each
// block's peak, the editor takes the largest peak since its last look and leaves 0. So a meter
// read 40 times a second shows the peaks of every block, however short the blocks are.
struct PeakHold
{
    static void raise(std::atomic<float>& held, float peak) noexcept
    {
        float seen = held.load(std::memory_order_relaxed);
        while (peak > seen && !held.compare_exchange_weak(seen, peak, std::memory_order_relaxed))
        {
        }
    }

    static float take(std::atomic<float>& held) noexcept
    {
        return held.exchange(0.0f, std::memory_order_relaxed);
    }
};
} // namespace vesk::engine
