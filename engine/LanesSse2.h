/*
 * Gives the template stages the same types and functions as the other sets, using 128-bit
 * registers alone. An F4 is one register; a D4 and an F8 are a low and a high one, and arithmetic
 * treats the two halves independently. The conversions between floats, doubles and ints have to
 * split or join halves, and they keep the lane order, since lane j must mean the same in every
 * set. With VESK_HAS_SSE2 at 0 the set does not exist, so code naming it must test that macro
 * first.
 */
#pragma once

#include "engine/InstructionSets.h"

#if VESK_HAS_SSE2
#include <emmintrin.h>
#endif

#if VESK_HAS_SSE2
// The SSE2 lane set, which every x86-64 processor has: the operations of the portable set
// (LanesPortable.h), one instruction each; the four doubles of a D4 are two registers.
namespace vesk::engine::lanes::sse2
{
struct F4
{
    __m128 v;
};

// Lanes 0 and 1 are in low, 2 and 3 in high, the order in which load and store use memory.
struct D4
{
    __m128d low, high;
};

// Lanes 0 to 3 are in low, 4 to 7 in high.
struct F8
{
    __m128 low, high;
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
    return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)};
}
inline D4 operator-(D4 a, D4 b) noexcept
{
    return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)};
}
inline D4 operator*(D4 a, D4 b) noexcept
{
    return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)};
}
inline D4 operator/(D4 a, D4 b) noexcept
{
    return {_mm_div_pd(a.low, b.low), _mm_div_pd(a.high, b.high)};
}

inline F8 operator+(F8 a, F8 b) noexcept
{
    return {_mm_add_ps(a.low, b.low), _mm_add_ps(a.high, b.high)};
}
inline F8 operator-(F8 a, F8 b) noexcept
{
    return {_mm_sub_ps(a.low, b.low), _mm_sub_ps(a.high, b.high)};
}
inline F8 operator*(F8 a, F8 b) noexcept
{
    return {_mm_mul_ps(a.low, b.low), _mm_mul_ps(a.high, b.high)};
}
inline F8 operator/(F8 a, F8 b) noexcept
{
    return {_mm_div_ps(a.low, b.low), _mm_div_ps(a.high, b.high)};
}
inline F8 min(F8 a, F8 b) noexcept
{
    return {_mm_min_ps(a.low, b.low), _mm_min_ps(a.high, b.high)};
}

inline F8 max(F8 a, F8 b) noexcept
{
    return {_mm_max_ps(a.low, b.low), _mm_max_ps(a.high, b.high)};
}

// minps and maxps return their second operand when the comparison fails, as the portable set.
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
    return {_mm_min_pd(a.low, b.low), _mm_min_pd(a.high, b.high)};
}
inline D4 max(D4 a, D4 b) noexcept
{
    return {_mm_max_pd(a.low, b.low), _mm_max_pd(a.high, b.high)};
}
inline F4 abs(F4 a) noexcept
{
    // The mask leaves every bit but the sign: -2 becomes 2, and no comparison is involved that a
    // NaN could upset.
    return {_mm_and_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)))};
}

inline F4 greater(F4 a, F4 b) noexcept
{
    return {_mm_cmpgt_ps(a.v, b.v)};
}
inline F4 select(F4 mask, F4 a, F4 b) noexcept
{
    // SSE2 has no blend instruction, so the choice is made bit by bit; andnot inverts its first
    // operand, the mask. A mask lane that is neither all ones nor all zeros would mix the bits of
    // a and b.
    return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))};
}
inline F4 finiteOrZero(F4 a) noexcept
{
    // The comparison's result serves as a bit mask: all ones keeps a finite value exactly,
    // including the sign of -0, and zero turns an infinity or a NaN into +0.
    return {_mm_and_ps(a.v, _mm_cmpeq_ps(_mm_sub_ps(a.v, a.v), _mm_setzero_ps()))};
}

inline D4 greater(D4 a, D4 b) noexcept
{
    return {_mm_cmpgt_pd(a.low, b.low), _mm_cmpgt_pd(a.high, b.high)};
}
inline D4 select(D4 mask, D4 a, D4 b) noexcept
{
    return {_mm_or_pd(_mm_and_pd(mask.low, a.low), _mm_andnot_pd(mask.low, b.low)),
            _mm_or_pd(_mm_and_pd(mask.high, a.high), _mm_andnot_pd(mask.high, b.high))};
}

struct Set
{
    using F4 = sse2::F4;
    using D4 = sse2::D4;
    using F8 = sse2::F8;
    static constexpr const char* name = "SSE2";

    static F4 load(const float* p) noexcept { return {_mm_loadu_ps(p)}; }
    static void store(float* p, F4 a) noexcept { _mm_storeu_ps(p, a.v); }
    static F4 broadcast(float x) noexcept { return {_mm_set1_ps(x)}; }

    static F4 loadPair(const float* p) noexcept
    {
        // The cast only changes the pointer's type for a 64-bit move: both floats arrive bit for
        // bit and the upper lanes are zeroed.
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
        // The first two picks come from first and the last two from second, so the samples stay in
        // time order: in[0], in[2], in[4], in[6].
        a.v = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        b.v = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    }

    static void pairs(F4 a, F4 b, F4* out) noexcept
    {
        const __m128 low = _mm_unpacklo_ps(a.v, b.v), high = _mm_unpackhi_ps(a.v, b.v);
        out[0].v = low;
        // Brings (a1, b1) down from the upper half of low; the upper lanes are left with a copy,
        // which readers must ignore.
        out[1].v = _mm_movehl_ps(low, low);
        out[2].v = high;
        out[3].v = _mm_movehl_ps(high, high);
    }
    static void unpairs(const F4* in, F4& a, F4& b) noexcept
    {
        // Only the low two lanes of each input are read; first is a0 a1 b0 b1, second a2 a3 b2 b3.
        const __m128 first = _mm_unpacklo_ps(in[0].v, in[1].v), second = _mm_unpacklo_ps(in[2].v, in[3].v);
        a.v = _mm_movelh_ps(first, second);
        b.v = _mm_movehl_ps(second, first);
    }

    static F4 lowHalves(F4 a, F4 b) noexcept { return {_mm_movelh_ps(a.v, b.v)}; }
    static F4 highHalf(F4 a) noexcept { return {_mm_movehl_ps(a.v, a.v)}; }

    static D4 broadcast(double x) noexcept { return {_mm_set1_pd(x), _mm_set1_pd(x)}; }
    static D4 load(const double* p) noexcept { return {_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
    static void store(double* p, D4 a) noexcept
    {
        _mm_storeu_pd(p, a.low);
        _mm_storeu_pd(p + 2, a.high);
    }
    // The conversion reads just the two low floats, so lanes 2 and 3 are moved down for the high
    // half.
    static D4 toDouble(F4 a) noexcept { return {_mm_cvtps_pd(a.v), _mm_cvtps_pd(_mm_movehl_ps(a.v, a.v))}; }

    static void truncate(D4 a, int* out) noexcept
    {
        // Each conversion leaves two ints in the low 64 bits of its register; unpacklo joins them
        // as lanes 0 1 2 3 for one store of four ints.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_unpacklo_epi64(_mm_cvttpd_epi32(a.low), _mm_cvttpd_epi32(a.high)));
    }
    static D4 fromInts(const int* p) noexcept
    {
        const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // The conversion reads the two low ints, so the upper 64 bits are brought down for lanes 2
        // and 3.
        return {_mm_cvtepi32_pd(i), _mm_cvtepi32_pd(_mm_unpackhi_epi64(i, i))};
    }

    static F8 load8(const float* p) noexcept { return {_mm_loadu_ps(p), _mm_loadu_ps(p + 4)}; }
    static void store8(float* p, F8 a) noexcept
    {
        _mm_storeu_ps(p, a.low);
        _mm_storeu_ps(p + 4, a.high);
    }
    static F8 broadcast8(float x) noexcept { return {_mm_set1_ps(x), _mm_set1_ps(x)}; }
    static void interleave8(F8 a, F8 b, float* out) noexcept
    {
        // The low halves hold lanes 0 to 3 and fill out[0] to out[7]; the high halves follow from
        // out[8], giving one unbroken sequence up to a7 b7.
        interleave({a.low}, {b.low}, out);
        interleave({a.high}, {b.high}, out + 8);
    }
    static void deinterleave8(const float* in, F8& a, F8& b) noexcept
    {
        F4 a0, a1, b0, b1;
        // The first eight floats give lanes 0 to 3 of both results and the next eight lanes 4 to
        // 7, so no lane has to cross between halves afterwards.
        deinterleave(in, a0, b0);
        deinterleave(in + 8, a1, b1);
        a = {a0.v, a1.v};
        b = {b0.v, b1.v};
    }

    static F4 gather(const float* base, const int* index) noexcept
    {
        return {_mm_setr_ps(base[index[0]], base[index[1]], base[index[2]], base[index[3]])};
    }
    // Each conversion puts two floats in the low lanes and zeros above them; movelh places the
    // second pair over those zeros.
    static F4 toFloat(D4 a) noexcept { return {_mm_movelh_ps(_mm_cvtpd_ps(a.low), _mm_cvtpd_ps(a.high))}; }
};
} // namespace vesk::engine::lanes::sse2
#endif
