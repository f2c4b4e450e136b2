#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>

// The portable lane set, in plain C++: four floats (F4) or four doubles (D4) per operation, each
// one IEEE operation per lane. The other sets (LanesSse2.h, LanesAvx2.h) do exactly the same
// operations in the same order, so every set gives the same bits for the same input.
namespace vesk::engine::lanes::portable
{
struct F4
{
    float v[4];
};

struct D4
{
    double v[4];
};

struct F8
{
    float v[8];
};

#define VESK_PORTABLE_LANEWISE(T, op)                                                                        \
    inline T operator op(T a, T b) noexcept                                                                  \
    {                                                                                                        \
        T r;                                                                                                 \
        for (int i = 0; i < 4; ++i)                                                                          \
            r.v[i] = a.v[i] op b.v[i];                                                                       \
        return r;                                                                                            \
    }
VESK_PORTABLE_LANEWISE(F4, +)
VESK_PORTABLE_LANEWISE(F4, -)
VESK_PORTABLE_LANEWISE(F4, *)
VESK_PORTABLE_LANEWISE(F4, /)
VESK_PORTABLE_LANEWISE(D4, +)
VESK_PORTABLE_LANEWISE(D4, -)
VESK_PORTABLE_LANEWISE(D4, *)
VESK_PORTABLE_LANEWISE(D4, /)
#undef VESK_PORTABLE_LANEWISE

#define VESK_PORTABLE_EIGHTWISE(op)                                                                          \
    inline F8 operator op(F8 a, F8 b) noexcept                                                               \
    {                                                                                                        \
        F8 r;                                                                                                \
        for (int i = 0; i < 8; ++i)                                                                          \
            r.v[i] = a.v[i] op b.v[i];                                                                       \
        return r;                                                                                            \
    }
VESK_PORTABLE_EIGHTWISE(+)
VESK_PORTABLE_EIGHTWISE(-)
VESK_PORTABLE_EIGHTWISE(*)
VESK_PORTABLE_EIGHTWISE(/)
#undef VESK_PORTABLE_EIGHTWISE

// min(a, b) = a < b ? a : b and max(a, b) = a > b ? a : b, lane by lane: with a NaN, the second.
template <typename T> T laneMin(T a, T b) noexcept
{
    T r;
    for (size_t i = 0; i < std::size(r.v); ++i)
        r.v[i] = a.v[i] < b.v[i] ? a.v[i] : b.v[i];
    return r;
}

template <typename T> T laneMax(T a, T b) noexcept
{
    T r;
    for (size_t i = 0; i < std::size(r.v); ++i)
        r.v[i] = a.v[i] > b.v[i] ? a.v[i] : b.v[i];
    return r;
}

inline F4 min(F4 a, F4 b) noexcept
{
    return laneMin(a, b);
}
inline F4 max(F4 a, F4 b) noexcept
{
    return laneMax(a, b);
}
inline D4 min(D4 a, D4 b) noexcept
{
    return laneMin(a, b);
}
inline D4 max(D4 a, D4 b) noexcept
{
    return laneMax(a, b);
}
inline F8 min(F8 a, F8 b) noexcept
{
    return laneMin(a, b);
}
inline F8 max(F8 a, F8 b) noexcept
{
    return laneMax(a, b);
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

// All bits set in the lanes where a > b, none elsewhere (a NaN compares false).
inline F4 greater(F4 a, F4 b) noexcept
{
    F4 r;
    for (int i = 0; i < 4; ++i)
    {
        const std::uint32_t mask = a.v[i] > b.v[i] ? 0xffffffffu : 0u;
        std::memcpy(&r.v[i], &mask, sizeof mask);
    }
    return r;
}

// Where `mask` (a comparison's result) is set, a; elsewhere b.
inline F4 select(F4 mask, F4 a, F4 b) noexcept
{
    F4 r;
    for (int i = 0; i < 4; ++i)
    {
        std::uint32_t m, x, y;
        std::memcpy(&m, &mask.v[i], sizeof m);
        std::memcpy(&x, &a.v[i], sizeof x);
        std::memcpy(&y, &b.v[i], sizeof y);
        const std::uint32_t bits = (x & m) | (y & ~m);
        std::memcpy(&r.v[i], &bits, sizeof bits);
    }
    return r;
}

// Infinities and NaNs become 0 (x - x is 0 exactly for every finite x, NaN otherwise).
inline F4 finiteOrZero(F4 a) noexcept
{
    F4 r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = a.v[i] - a.v[i] == 0.0f ? a.v[i] : 0.0f;
    return r;
}

// The same for doubles.
inline D4 greater(D4 a, D4 b) noexcept
{
    D4 r;
    for (int i = 0; i < 4; ++i)
    {
        const std::uint64_t mask = a.v[i] > b.v[i] ? ~std::uint64_t{0} : 0u;
        std::memcpy(&r.v[i], &mask, sizeof mask);
    }
    return r;
}

inline D4 select(D4 mask, D4 a, D4 b) noexcept
{
    D4 r;
    for (int i = 0; i < 4; ++i)
    {
        std::uint64_t m, x, y;
        std::memcpy(&m, &mask.v[i], sizeof m);
        std::memcpy(&x, &a.v[i], sizeof x);
        std::memcpy(&y, &b.v[i], sizeof y);
        const std::uint64_t bits = (x & m) | (y & ~m);
        std::memcpy(&r.v[i], &bits, sizeof bits);
    }
    return r;
}

struct Set
{
    using F4 = portable::F4;
    using D4 = portable::D4;
    using F8 = portable::F8;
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

    // The four (a_j, b_j) pairs in the low lanes of out[j] (what the high lanes hold is not
    // used), and back: a and b from the low lanes of four pairs.
    static void pairs(F4 a, F4 b, F4* out) noexcept
    {
        for (int j = 0; j < 4; ++j)
            out[j] = {{a.v[j], b.v[j], a.v[j], b.v[j]}};
    }
    static void unpairs(const F4* in, F4& a, F4& b) noexcept
    {
        for (int j = 0; j < 4; ++j)
        {
            a.v[j] = in[j].v[0];
            b.v[j] = in[j].v[1];
        }
    }

    // (a0, a1, b0, b1), and (a2, a3, a2, a3).
    static F4 lowHalves(F4 a, F4 b) noexcept { return {{a.v[0], a.v[1], b.v[0], b.v[1]}}; }
    static F4 highHalf(F4 a) noexcept { return {{a.v[2], a.v[3], a.v[2], a.v[3]}}; }

    static D4 broadcast(double x) noexcept { return {{x, x, x, x}}; }
    static D4 load(const double* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    static void store(double* p, D4 a) noexcept
    {
        for (int i = 0; i < 4; ++i)
            p[i] = a.v[i];
    }
    static D4 toDouble(F4 a) noexcept { return {{a.v[0], a.v[1], a.v[2], a.v[3]}}; }

    // The whole parts toward zero (of values within the range of int), and back to doubles.
    static void truncate(D4 a, int* out) noexcept
    {
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<int>(a.v[i]);
    }
    static D4 fromInts(const int* p) noexcept
    {
        return {{static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2]),
                 static_cast<double>(p[3])}};
    }

    // Eight floats: loaded, stored, the same in every lane; a0 b0 a1 b1 .. a7 b7, and back.
    static F8 load8(const float* p) noexcept
    {
        F8 r;
        for (int i = 0; i < 8; ++i)
            r.v[i] = p[i];
        return r;
    }
    static void store8(float* p, F8 a) noexcept
    {
        for (int i = 0; i < 8; ++i)
            p[i] = a.v[i];
    }
    static F8 broadcast8(float x) noexcept { return {{x, x, x, x, x, x, x, x}}; }
    static void interleave8(F8 a, F8 b, float* out) noexcept
    {
        for (int i = 0; i < 8; ++i)
        {
            out[2 * i] = a.v[i];
            out[2 * i + 1] = b.v[i];
        }
    }
    static void deinterleave8(const float* in, F8& a, F8& b) noexcept
    {
        for (int i = 0; i < 8; ++i)
        {
            a.v[i] = in[2 * i];
            b.v[i] = in[2 * i + 1];
        }
    }

    // base[index[j]] for j = 0 .. 3.
    static F4 gather(const float* base, const int* index) noexcept
    {
        return {{base[index[0]], base[index[1]], base[index[2]], base[index[3]]}};
    }
    static F4 toFloat(D4 a) noexcept
    {
        return {{static_cast<float>(a.v[0]), static_cast<float>(a.v[1]), static_cast<float>(a.v[2]),
                 static_cast<float>(a.v[3])}};
    }
};
} // namespace vesk::engine::lanes::portable
