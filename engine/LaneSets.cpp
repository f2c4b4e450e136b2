/*
 * Works out which lane sets can run here from what was compiled in and, for AVX2, what the
 * processor reports. That report is taken once and kept, so later calls cost little. The choice of
 * the widest set goes from AVX2 down and ends at the portable set, which needs no test.
 */
#include "engine/LaneSets.h"

#include "engine/Lanes.h"

#include <initializer_list>

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace vesk::engine
{
namespace
{
bool processorHasAvx2() noexcept
{
#if !VESK_BUILDS_AVX2
    return false;
#elif defined(__GNUC__) || defined(__clang__)
    // The compiler's runtime asks cpuid, and whether the system saves the wide registers (xgetbv).
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#elif defined(_MSC_VER)
    int info[4] = {};
    __cpuid(info, 0);
    // Leaf 7, which holds the AVX2 bit, may be asked for only if the highest leaf reaches it.
    if (info[0] < 7)
        return false;
    __cpuid(info, 1);
    const bool fma = (info[2] & (1 << 12)) != 0, osSaves = (info[2] & (1 << 27)) != 0,
               avx = (info[2] & (1 << 28)) != 0;
    // _xgetbv faults unless the system has enabled it (osSaves), so it comes last. Mask 6 is bits
    // 1 and 2: the SSE and the upper AVX register state, both needed.
    if (!fma || !osSaves || !avx || (_xgetbv(0) & 6) != 6)
        return false;
    __cpuidex(info, 7, 0);
    return (info[1] & (1 << 5)) != 0;
#else
    return false;
#endif
}
} // namespace

bool isAvailable(LaneSet set) noexcept
{
    switch (set)
    {
    case LaneSet::portable:
        return true;
    case LaneSet::sse2:
        return VESK_HAS_SSE2 != 0;
    case LaneSet::avx2:
    {
        static const bool present = processorHasAvx2();
        return present;
    }
    }
    return false;
}

LaneSet widestAvailable() noexcept
{
    for (auto set : {LaneSet::avx2, LaneSet::sse2})
        if (isAvailable(set))
            return set;
    return LaneSet::portable;
}

const char* nameOf(LaneSet set) noexcept
{
    switch (set)
    {
    case LaneSet::portable:
        return lanes::portable::Set::name;
    case LaneSet::sse2:
        return "SSE2";
    case LaneSet::avx2:
        return "AVX2";
    }
    return "";
}
} // namespace vesk::engine
