#pragma once

namespace vesk::engine
{
// The sample rates VESK is built and tested for, 8 kHz to 768 kHz: outside them the signal path
// stays unprepared (audio passes unchanged) and the renderer refuses an input file.
struct SampleRateRange
{
    static constexpr double lowest = 8000.0;
    static constexpr double highest = 768000.0;

    static constexpr bool contains(double rate) noexcept
    {
        return rate >= lowest && rate <= highest; // false for NaN
    }
};
} // namespace vesk::engine
