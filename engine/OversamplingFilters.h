#pragma once

#include <array>

namespace vesk::engine
{
// The linear-phase filters that take the high-quality saturator to four times the sample rate and
// back: two half-band interpolators (1 to 2, 2 to 4), a half-band decimator (4 to 2) and a
// low-pass decimator (2 to 1) that is 31 dB down at 0.52 of the sample rate and at least 53 dB
// from 0.54 on; what it lets fold back just below half the rate the loop's own high cut takes.
// All four pass 0.375 of the rate within 0.03 dB (18 kHz at 48 kHz), 0.396 at -0.26 dB and 0.417
// at -1.1 dB, where the loop's high cut at its highest is -3 to -4 dB itself. Kaiser-windowed
// sinc designs, the same for every sample rate; symmetric, so each is given by half of its taps.
struct OversamplingFilters
{
    // The 1 to 2 interpolator's odd taps (its even ones are zero but the centre): 47 taps.
    static constexpr int firstPairs = 12;
    // The 2 to 4 interpolator and the 4 to 2 decimator share one half-band: 15 taps.
    static constexpr int middlePairs = 4;
    // The 2 to 1 decimator: 49 taps, the centre and 24 on each side.
    static constexpr int lastHalf = 24;

    std::array<float, firstPairs> first{};             // first[j]: twice the tap 2j + 1 from the centre
    std::array<float, middlePairs> middle{};           // the same for the middle half-band
    std::array<float, middlePairs> middleDecimating{}; // its taps 2j + 1 (the centre is 0.5)
    std::array<float, lastHalf + 1> last{};            // last[k]: the tap k from the centre

    // Samples (at the rate outside) from a sample's way in to its way out of the four, whole: the
    // interpolators hold their input back by their number of pairs (1 to 2 at the outer rate, 2
    // to 4 at twice it), the half-band decimator centres by the same, the last by half its side.
    static_assert(lastHalf % 2 == 0);
    static constexpr int latency = firstPairs + middlePairs + lastHalf / 2;

    // The designs, computed once.
    static const OversamplingFilters& get();
};
} // namespace vesk::engine
