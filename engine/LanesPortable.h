#pragma once

#include <cstdint>
#include <cstring>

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

// min(a, b) = a < b ? a : b and max(a, b) = a > b ? a : b, lane by lane: with a NaN, the second.
template <typename T> T laneMin(T a, T b) noexcept
{
    T r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = a.v[i] < b.v[i] ? a.v[i] : b.v[i];
    return r;
}

template <typename T> T laneMax(T a, T b) noexcept
{
    T r;
    for (int i = 0; i < 4; ++i)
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
    using D4 = portable::D4;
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

    static D4 broadcast(double x) noexcept { return {{x, x, x, x}}; }
    static D4 load(const double* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    static void store(double* p, D4 a) noexcept
    {
        for (int i = 0; i < 4; ++i)
            p[i] = a.v[i];
    }
    static D4 toDouble(F4 a) noexcept { return {{a.v[0], a.v[1], a.v[2], a.v[3]}}; }
    static F4 toFloat(D4 a) noexcept
    {
        return {{static_cast<float>(a.v[0]), static_cast<float>(a.v[1]), static_cast<float>(a.v[2]),
                 static_cast<float>(a.v[3])}};
    }
};
} // namespace vesk::engine::lanes::portable
