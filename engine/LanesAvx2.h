#pragma once

// The AVX2 lane set: the operations of the portable set (LanesPortable.h), one instruction each,
// the four doubles of a D4 in one register. Only files compiled for AVX2 see it
// (SignalPathAvx2.cpp); the engine runs it where the processor has AVX2 (LaneSets.h).
#include "engine/InstructionSets.h"

#if VESK_HAS_AVX2
#include <immintrin.h>

namespace vesk::engine::lanes::avx2
{
struct F4
{
    __m128 v;
};

struct D4
{
    __m256d v;
};

struct F8
{
    __m256 v;
};

inline F4 operator+(F4 a, F4 b) noexcept
{
    return {_mm_add_ps(a.v, b.v)};
}
inline F4 operator-(F4 a, F4 b) noexcept
{
    return {_mm_sub_ps(a.v, b.v)};
}
inline F4 operator*(F4 a, F4 b) noexcept
{
    return {_mm_mul_ps(a.v, b.v)};
}
inline F4 operator/(F4 a, F4 b) noexcept
{
    return {_mm_div_ps(a.v, b.v)};
}
inline D4 operator+(D4 a, D4 b) noexcept
{
    return {_mm256_add_pd(a.v, b.v)};
}
inline D4 operator-(D4 a, D4 b) noexcept
{
    return {_mm256_sub_pd(a.v, b.v)};
}
inline D4 operator*(D4 a, D4 b) noexcept
{
    return {_mm256_mul_pd(a.v, b.v)};
}
inline D4 operator/(D4 a, D4 b) noexcept
{
    return {_mm256_div_pd(a.v, b.v)};
}

inline F8 operator+(F8 a, F8 b) noexcept
{
    return {_mm256_add_ps(a.v, b.v)};
}
inline F8 operator-(F8 a, F8 b) noexcept
{
    return {_mm256_sub_ps(a.v, b.v)};
}
inline F8 operator*(F8 a, F8 b) noexcept
{
    return {_mm256_mul_ps(a.v, b.v)};
}
inline F8 operator/(F8 a, F8 b) noexcept
{
    return {_mm256_div_ps(a.v, b.v)};
}
inline F8 min(F8 a, F8 b) noexcept
{
    return {_mm256_min_ps(a.v, b.v)};
}
inline F8 max(F8 a, F8 b) noexcept
{
    return {_mm256_max_ps(a.v, b.v)};
}

// As minps and maxps: the second operand when the comparison fails.
inline F4 min(F4 a, F4 b) noexcept
{
    return {_mm_min_ps(a.v, b.v)};
}
inline F4 max(F4 a, F4 b) noexcept
{
    return {_mm_max_ps(a.v, b.v)};
}
inline D4 min(D4 a, D4 b) noexcept
{
    return {_mm256_min_pd(a.v, b.v)};
}
inline D4 max(D4 a, D4 b) noexcept
{
    return {_mm256_max_pd(a.v, b.v)};
}
inline F4 abs(F4 a) noexcept
{
    // Clears the sign bit alone, so -0 becomes +0 and a NaN stays a NaN.
    return {_mm_and_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)))};
}

inline F4 greater(F4 a, F4 b) noexcept
{
    return {_mm_cmpgt_ps(a.v, b.v)};
}
inline F4 select(F4 mask, F4 a, F4 b) noexcept
{
    // blendv takes its second operand where the mask is set, hence b before a. It looks only at
    // the sign bit of each mask lane, so it agrees with the bitwise select of the other sets only
    // for masks that are all ones or all zeros in a lane, as greater makes them.
    return {_mm_blendv_ps(b.v, a.v, mask.v)};
}
inline F4 finiteOrZero(F4 a) noexcept
{
    // For 2.5 the difference is 0 and the mask all ones, so the value passes; for an infinity it
    // is NaN, the comparison fails and the mask clears the lane. Compiler options that simplify x
    // - x to 0 would defeat this.
    return {_mm_and_ps(a.v, _mm_cmpeq_ps(_mm_sub_ps(a.v, a.v), _mm_setzero_ps()))};
}

inline D4 greater(D4 a, D4 b) noexcept
{
    // The ordered comparison is false when either side is a NaN, as > is in the portable set.
    return {_mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ)};
}
inline D4 select(D4 mask, D4 a, D4 b) noexcept
{
    return {_mm256_blendv_pd(b.v, a.v, mask.v)};
}

struct Set
{
    using F4 = avx2::F4;
    using D4 = avx2::D4;
    using F8 = avx2::F8;
    static constexpr const char* name = "AVX2";

    static F4 load(const float* p) noexcept { return {_mm_loadu_ps(p)}; }
    static void store(float* p, F4 a) noexcept { _mm_storeu_ps(p, a.v); }
    static F4 broadcast(float x) noexcept { return {_mm_set1_ps(x)}; }

    static F4 loadPair(const float* p) noexcept
    {
        // Moves 64 bits unchanged, with no conversion and no need for alignment, and reads nothing
        // past p[1].
        return {_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p)))};
    }
    static void storePair(float* p, F4 a) noexcept { _mm_storel_pi(reinterpret_cast<__m64*>(p), a.v); }

    static void interleave(F4 a, F4 b, float* out) noexcept
    {
        _mm_storeu_ps(out, _mm_unpacklo_ps(a.v, b.v));
        _mm_storeu_ps(out + 4, _mm_unpackhi_ps(a.v, b.v));
    }
    static void deinterleave(const float* in, F4& a, F4& b) noexcept
    {
        const __m128 first = _mm_loadu_ps(in), second = _mm_loadu_ps(in + 4);
        // Takes two lanes from each register: with in = 0 .. 7, a gets 0 2 4 6 and b gets 1 3 5 7.
        a.v = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        b.v = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    }

    static void pairs(F4 a, F4 b, F4* out) noexcept
    {
        const __m128 low = _mm_unpacklo_ps(a.v, b.v), high = _mm_unpackhi_ps(a.v, b.v);
        out[0].v = low;
        // low holds a0 b0 a1 b1, so its upper half moved down puts the pair (a1, b1) in the low
        // lanes.
        out[1].v = _mm_movehl_ps(low, low);
        out[2].v = high;
        out[3].v = _mm_movehl_ps(high, high);
    }
    static void unpairs(const F4* in, F4& a, F4& b) noexcept
    {
        // first becomes a0 a1 b0 b1 and second a2 a3 b2 b3.
        const __m128 first = _mm_unpacklo_ps(in[0].v, in[1].v), second = _mm_unpacklo_ps(in[2].v, in[3].v);
        a.v = _mm_movelh_ps(first, second);
        // movehl puts the upper half of its second operand in the low lanes, so first must come
        // second to give b0 b1 b2 b3.
        b.v = _mm_movehl_ps(second, first);
    }

    static F4 lowHalves(F4 a, F4 b) noexcept { return {_mm_movelh_ps(a.v, b.v)}; }
    static F4 highHalf(F4 a) noexcept { return {_mm_movehl_ps(a.v, a.v)}; }

    static D4 broadcast(double x) noexcept { return {_mm256_set1_pd(x)}; }
    static D4 load(const double* p) noexcept { return {_mm256_loadu_pd(p)}; }
    static void store(double* p, D4 a) noexcept { _mm256_storeu_pd(p, a.v); }
    static D4 toDouble(F4 a) noexcept { return {_mm256_cvtps_pd(a.v)}; }

    static void truncate(D4 a, int* out) noexcept
    {
        // Rounds toward zero whatever the rounding mode: 1.9 gives 1 and -1.9 gives -1.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvttpd_epi32(a.v));
    }
    static D4 fromInts(const int* p) noexcept
    {
        return {_mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))};
    }

    static F8 load8(const float* p) noexcept { return {_mm256_loadu_ps(p)}; }
    static void store8(float* p, F8 a) noexcept { _mm256_storeu_ps(p, a.v); }
    static F8 broadcast8(float x) noexcept { return {_mm256_set1_ps(x)}; }
    static void interleave8(F8 a, F8 b, float* out) noexcept
    {
        // Unpacking works within each 128-bit half: low is a0 b0 a1 b1 | a4 b4 a5 b5, high is a2
        // b2 a3 b3 | a6 b6 a7 b7. The permutes then join the two lower halves (0x20) and the two
        // upper ones (0x31).
        const __m256 low = _mm256_unpacklo_ps(a.v, b.v), high = _mm256_unpackhi_ps(a.v, b.v);
        _mm256_storeu_ps(out, _mm256_permute2f128_ps(low, high, 0x20));
        _mm256_storeu_ps(out + 8, _mm256_permute2f128_ps(low, high, 0x31));
    }
    static void deinterleave8(const float* in, F8& a, F8& b) noexcept
    {
        const __m256 first = _mm256_loadu_ps(in), second = _mm256_loadu_ps(in + 8);
        // Within each half: the even and the odd ones of both; then the quarters put in order.
        const __m256 evens = _mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 odds = _mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
        // With in = 0 .. 15, evens is 0 2 8 10 | 4 6 12 14; swapping the middle two quarters gives
        // 0 2 4 .. 14.
        a.v = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(evens), _MM_SHUFFLE(3, 1, 2, 0)));
        b.v = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(odds), _MM_SHUFFLE(3, 1, 2, 0)));
    }

    static F4 gather(const float* base, const int* index) noexcept
    {
        // Four separate loads; the indices are not checked, so each must lie within the table at
        // base.
        return {_mm_setr_ps(base[index[0]], base[index[1]], base[index[2]], base[index[3]])};
    }
    static F4 toFloat(D4 a) noexcept { return {_mm256_cvtpd_ps(a.v)}; }
};
} // namespace vesk::engine::lanes::avx2
#endif
