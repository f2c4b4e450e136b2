#pragma once

#include "engine/Lanes.h"

namespace vesk::engine
{
// The hyperbolic tangent of the saturator without a library call: x P(x²) / Q(x²), both of degree
// 4 in x², fitted for the smallest relative error on [0, 9] and evaluated in double precision.
// For every float it is within 1 ulp of tanh (within 8e-8 relative, 5.1e-8 absolute), odd, never
// above 1 in magnitude; beyond ±9, where tanh is 1 to within half an ulp, the argument is held at
// ±9. A NaN stays a NaN. tests/engine/ApproximationsTest.cpp checks it over the whole float range.
//
// The saturator needs tanh(g x) / g for a gain g of at least 1. Written as x P(t) / Q(t) with
// t = (g x)², it takes no division by g: g x is exact in double precision, and only the result is
// rounded. x is held at ±9 / g, so beyond it the value is tanh(±9) / g. At g = 1 it is `of`, bit
// for bit.
struct FastTanh
{
    static constexpr double limit = 9.0;

    static constexpr double p0 = 0.99999997950972079643, p1 = 0.13381032463125482194,
                            p2 = 0.0034955951735623198705, p3 = 0.000020609158574004584854,
                            p4 = 1.3354698623963429139e-8;
    static constexpr double q1 = 0.46714348094666083057, q2 = 0.025877011728172504337,
                            q3 = 0.00032856445870398625527, q4 = 7.7765876890560740137e-7;

    static float of(float x) noexcept { return scaled(x, 1.0f); }

    // Where x is held for the gain g.
    static double limitFor(float g) noexcept { return limit / static_cast<double>(g); }

    // tanh(g x) / g.
    static float scaled(float x, float g) noexcept
    {
        const double h = limitFor(g);
        double u = x;
        u = -h > u ? -h : u; // in the order of the lanes' max and min, so NaN passes
        u = h < u ? h : u;
        const double c = u * static_cast<double>(g);
        const double t = c * c;
        const double p = (((p4 * t + p3) * t + p2) * t + p1) * t + p0;
        const double q = (((q4 * t + q3) * t + q2) * t + q1) * t + 1.0;
        return static_cast<float>(u * p / q);
    }

    // Four at a time, with exactly the arithmetic of `of`.
    template <typename Lanes> static typename Lanes::F4 of(typename Lanes::F4 x) noexcept
    {
        using L = Lanes;
        const auto c = min(L::broadcast(limit), max(L::broadcast(-limit), L::toDouble(x)));
        return L::toFloat(evaluate<L>(c, c));
    }

    // Four at a time, with exactly the arithmetic of `scaled`, for gains given as doubles and
    // their limits (limitFor).
    template <typename Lanes>
    static typename Lanes::F4 scaled(typename Lanes::F4 x, typename Lanes::D4 g,
                                     typename Lanes::D4 h) noexcept
    {
        using L = Lanes;
        const auto zero = L::broadcast(0.0);
        const auto u = min(h, max(zero - h, L::toDouble(x)));
        return L::toFloat(evaluate<L>(u * g, u));
    }

    // Eight at a time in single precision, for the high-quality saturator: the same function with
    // its coefficients and arithmetic in float, within a few ulps of tanh(g x) / g.
    template <typename Lanes>
    static typename Lanes::F8 scaled8(typename Lanes::F8 x, typename Lanes::F8 g,
                                      typename Lanes::F8 h) noexcept
    {
        using L = Lanes;
        const auto u = min(h, max(L::broadcast8(0.0f) - h, x));
        const auto c = u * g;
        const auto t = c * c;
        auto k = [](double v) { return L::broadcast8(static_cast<float>(v)); };
        const auto p = (((k(p4) * t + k(p3)) * t + k(p2)) * t + k(p1)) * t + k(p0);
        const auto q = (((k(q4) * t + k(q3)) * t + k(q2)) * t + k(q1)) * t + k(1.0);
        return u * p / q;
    }

    // The limit for the gain g in single precision.
    static float limitFor8(float g) noexcept { return static_cast<float>(limit) / g; }

private:
    // u P(c²) / Q(c²).
    template <typename Lanes>
    static typename Lanes::D4 evaluate(typename Lanes::D4 c, typename Lanes::D4 u) noexcept
    {
        using L = Lanes;
        const auto t = c * c;
        const auto p =
            (((L::broadcast(p4) * t + L::broadcast(p3)) * t + L::broadcast(p2)) * t + L::broadcast(p1)) * t +
            L::broadcast(p0);
        const auto q =
            (((L::broadcast(q4) * t + L::broadcast(q3)) * t + L::broadcast(q2)) * t + L::broadcast(q1)) * t +
            L::broadcast(1.0);
        return u * p / q;
    }
};
} // namespace vesk::engine
