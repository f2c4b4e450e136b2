#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VESK_HAS_SSE2 1
#include <emmintrin.h>
#else
#define VESK_HAS_SSE2 0
#endif

// Several samples at a time: four floats (F4) or two doubles (D2) per operation. Two sets of the
// same operations: SSE2, which every x86-64 processor has, and a portable one in plain C++. Each
// operation is one IEEE operation per lane in both, with the same order and the same rules for
// NaN in min and max, so the two give the same bits for the same input.
namespace vesk::engine::lanes
{
namespace portable
{
struct F4
{
    float v[4];
};

struct D2
{
    double v[2];
};

#define VESK_PORTABLE_LANEWISE(T, n, op)                                                                     \
    inline T operator op(T a, T b) noexcept                                                                  \
    {                                                                                                        \
        T r;                                                                                                 \
        for (int i = 0; i < n; ++i)                                                                          \
            r.v[i] = a.v[i] op b.v[i];                                                                       \
        return r;                                                                                            \
    }
VESK_PORTABLE_LANEWISE(F4, 4, +)
VESK_PORTABLE_LANEWISE(F4, 4, -)
VESK_PORTABLE_LANEWISE(F4, 4, *)
VESK_PORTABLE_LANEWISE(F4, 4, /)
VESK_PORTABLE_LANEWISE(D2, 2, +)
VESK_PORTABLE_LANEWISE(D2, 2, -)
VESK_PORTABLE_LANEWISE(D2, 2, *)
VESK_PORTABLE_LANEWISE(D2, 2, /)
#undef VESK_PORTABLE_LANEWISE

// min(a, b) = a < b ? a : b and max(a, b) = a > b ? a : b, lane by lane: with a NaN, the second.
inline F4 min(F4 a, F4 b) noexcept
{
    F4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = a.v[i] < b.v[i] ? a.v[i] : b.v[i];
    return r;
}

inline F4 max(F4 a, F4 b) noexcept
{
    F4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = a.v[i] > b.v[i] ? a.v[i] : b.v[i];
    return r;
}

inline D2 min(D2 a, D2 b) noexcept
{
    return {{a.v[0] < b.v[0] ? a.v[0] : b.v[0], a.v[1] < b.v[1] ? a.v[1] : b.v[1]}};
}

inline D2 max(D2 a, D2 b) noexcept
{
    return {{a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1]}};
}

// The magnitude: the sign bit cleared.
inline F4 abs(F4 a) noexcept
{
    F4 r;
    for (int i = 0; i < 4; ++i)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &a.v[i], sizeof bits);
        bits &= 0x7fffffffu;
        std::memcpy(&r.v[i], &bits, sizeof bits);
    }
    return r;
}

struct Set
{
    using F4 = portable::F4;
    using D2 = portable::D2;
    static constexpr const char* name = "portable";

    static F4 load(const float* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    static void store(float* p, F4 a) noexcept
    {
        for (int i = 0; i < 4; ++i)
            p[i] = a.v[i];
    }
    static F4 broadcast(float x) noexcept { return {{x, x, x, x}}; }

    // Two floats in the low lanes (the high ones zero), and back.
    static F4 loadPair(const float* p) noexcept { return {{p[0], p[1], 0.0f, 0.0f}}; }
    static void storePair(float* p, F4 a) noexcept
    {
        p[0] = a.v[0];
        p[1] = a.v[1];
    }

    // a0 b0 a1 b1 a2 b2 a3 b3, and back.
    static void interleave(F4 a, F4 b, float* out) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            out[2 * i] = a.v[i];
            out[2 * i + 1] = b.v[i];
        }
    }
    static void deinterleave(const float* in, F4& a, F4& b) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            a.v[i] = in[2 * i];
            b.v[i] = in[2 * i + 1];
        }
    }

    static D2 broadcast(double x) noexcept { return {{x, x}}; }
    static D2 load(const double* p) noexcept { return {{p[0], p[1]}}; }
    static D2 lowToDouble(F4 a) noexcept { return {{a.v[0], a.v[1]}}; }
    static D2 highToDouble(F4 a) noexcept { return {{a.v[2], a.v[3]}}; }
    static F4 toFloat(D2 low, D2 high) noexcept
    {
        return {{static_cast<float>(low.v[0]), static_cast<float>(low.v[1]), static_cast<float>(high.v[0]),
                 static_cast<float>(high.v[1])}};
    }
};
} // namespace portable

#if VESK_HAS_SSE2
namespace sse2
{
struct F4
{
    __m128 v;
};

struct D2
{
    __m128d v;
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
inline D2 operator+(D2 a, D2 b) noexcept
{
    return {_mm_add_pd(a.v, b.v)};
}
inline D2 operator-(D2 a, D2 b) noexcept
{
    return {_mm_sub_pd(a.v, b.v)};
}
inline D2 operator*(D2 a, D2 b) noexcept
{
    return {_mm_mul_pd(a.v, b.v)};
}
inline D2 operator/(D2 a, D2 b) noexcept
{
    return {_mm_div_pd(a.v, b.v)};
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
inline D2 min(D2 a, D2 b) noexcept
{
    return {_mm_min_pd(a.v, b.v)};
}
inline D2 max(D2 a, D2 b) noexcept
{
    return {_mm_max_pd(a.v, b.v)};
}
inline F4 abs(F4 a) noexcept
{
    return {_mm_and_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)))};
}

struct Set
{
    using F4 = sse2::F4;
    using D2 = sse2::D2;
    static constexpr const char* name = "SSE2";

    static F4 load(const float* p) noexcept { return {_mm_loadu_ps(p)}; }
    static void store(float* p, F4 a) noexcept { _mm_storeu_ps(p, a.v); }
    static F4 broadcast(float x) noexcept { return {_mm_set1_ps(x)}; }

    static F4 loadPair(const float* p) noexcept
    {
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
        a.v = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        b.v = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    }

    static D2 broadcast(double x) noexcept { return {_mm_set1_pd(x)}; }
    static D2 load(const double* p) noexcept { return {_mm_loadu_pd(p)}; }
    static D2 lowToDouble(F4 a) noexcept { return {_mm_cvtps_pd(a.v)}; }
    static D2 highToDouble(F4 a) noexcept { return {_mm_cvtps_pd(_mm_movehl_ps(a.v, a.v))}; }
    static F4 toFloat(D2 low, D2 high) noexcept
    {
        return {_mm_movelh_ps(_mm_cvtpd_ps(low.v), _mm_cvtpd_ps(high.v))};
    }
};
} // namespace sse2

// What the engine runs: SSE2 where the processor has it.
using Fastest = sse2::Set;
#else
using Fastest = portable::Set;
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
