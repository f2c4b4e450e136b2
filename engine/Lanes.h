#pragma once

#include "engine/LanesAvx2.h"
#include "engine/LanesPortable.h"
#include "engine/LanesSse2.h"

#include <algorithm>

// Several samples at a time: four floats (F4) or four doubles (D4) per operation. The stages are
// templates on a lane set; the sets do the same IEEE operations in the same order with the same
// rules for NaN in min and max, so all of them give the same bits for the same input:
//   portable  plain C++, for every processor;
//   sse2      what every x86-64 processor has;
//   avx2      in the files compiled for it only, chosen at run time (LaneSets.h).
namespace vesk::engine::lanes
{
// The set every processor of the target has: what files compiled without wider instructions run.
#if VESK_HAS_SSE2
using Baseline = sse2::Set;
#else
using Baseline = portable::Set;
#endif

// The first `count` (1 to 4) floats at `p` in the low lanes, the others zero: for the last group
// of a run in memory that ends with it.
template <typename Lanes> typename Lanes::F4 loadFirst(const float* p, int count) noexcept
{
    if (count == 4)
        return Lanes::load(p);
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i)
        values[i] = p[i];
    return Lanes::load(values);
}

// The largest and the smallest of the four lanes.
template <typename Lanes> float largestOf(typename Lanes::F4 a) noexcept
{
    float v[4];
    Lanes::store(v, a);
    return std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
}

template <typename Lanes> float smallestOf(typename Lanes::F4 a) noexcept
{
    float v[4];
    Lanes::store(v, a);
    return std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
}

// Stores the first `count` (1 to 4) lanes of `a` at `p`.
template <typename Lanes> void storeFirst(float* p, typename Lanes::F4 a, int count) noexcept
{
    if (count == 4)
    {
        Lanes::store(p, a);
        return;
    }
    float values[4];
    Lanes::store(values, a);
    for (int i = 0; i < count; ++i)
        p[i] = values[i];
}
} // namespace vesk::engine::lanes
