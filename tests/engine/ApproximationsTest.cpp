// The engine's two approximations, over their whole input range: the saturator's tanh and the
// sines of wow and flutter.
#include "engine/FastTanh.h"
#include "engine/Lanes.h"
#include "engine/SineOscillator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

using namespace vesk::engine;

namespace
{
// Floats in order as integers, so that neighbours differ by one across zero too.
int64_t ordered(float x)
{
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? -static_cast<int64_t>(bits & 0x7fffffff) : bits;
}

int64_t ulpsApart(float a, float b)
{
    return std::abs(ordered(a) - ordered(b));
}

float fromBits(uint32_t bits)
{
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

template <typename Lanes> float tanhInLanes(float x)
{
    float in[4] = {x, -x, 0.5f * x, x}, out[4];
    Lanes::store(out, FastTanh::of<Lanes>(Lanes::load(in)));
    EXPECT_EQ(ordered(out[0]), ordered(out[3]));
    return out[0];
}
} // namespace

TEST(FastTanh, StaysWithinOneUlpOfTanhOddAndBoundedOverEveryBinadeOfFloats)
{
    // Every 61st bit pattern of the positive finite floats (each binade well covered), and both
    // signs: within 1 ulp of the correctly rounded tanh and 8e-8 of its value, odd, never above 1.
    int64_t worstUlps = 0;
    double worstRelative = 0.0;
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 61)
    {
        const float x = fromBits(bits);
        const double exact = std::tanh(static_cast<double>(x));
        const float y = FastTanh::of(x);
        worstUlps = std::max(worstUlps, ulpsApart(y, static_cast<float>(exact)));
        if (exact != 0.0)
            worstRelative = std::max(worstRelative, std::abs((static_cast<double>(y) - exact) / exact));
        ASSERT_EQ(FastTanh::of(-x), -y) << x;
        ASSERT_LE(y, 1.0f) << x;
    }
    EXPECT_LE(worstUlps, 1);
    EXPECT_LT(worstRelative, 8e-8);
}

TEST(FastTanh, EdgesOfTheRange)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(FastTanh::of(0.0f), 0.0f);
    EXPECT_TRUE(std::signbit(FastTanh::of(-0.0f)));
    EXPECT_EQ(FastTanh::of(inf), 1.0f);
    EXPECT_EQ(FastTanh::of(-inf), -1.0f);
    EXPECT_EQ(FastTanh::of(1e30f), 1.0f);
    EXPECT_EQ(FastTanh::of(std::numeric_limits<float>::denorm_min()),
              std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(FastTanh::of(std::numeric_limits<float>::quiet_NaN())));
    // Around the point where the argument is held: no step beyond the last ulp.
    EXPECT_LE(ulpsApart(FastTanh::of(std::nextafter(9.0f, 0.0f)), FastTanh::of(9.5f)), 1);
}

TEST(FastTanh, FourAtATimeGivesTheBitsOfOneAtATime)
{
    const float cases[] = {0.0f, 1e-30f, 1e-4f, 0.25f, 0.999f, 1.0f, 2.5f, 8.99f, 9.0f, 20.0f, -3.0f};
    for (float x : cases)
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(ordered(tanhInLanes<lanes::portable::Set>(x)), ordered(FastTanh::of(x)));
        EXPECT_EQ(ordered(tanhInLanes<lanes::Baseline>(x)), ordered(FastTanh::of(x)));
    }
    EXPECT_TRUE(std::isnan(tanhInLanes<lanes::Baseline>(std::numeric_limits<float>::quiet_NaN())));
}

TEST(FastTanh, OfAGainStaysWithinOneUlpOfTanhOfTheProductOverTheGainWithoutDividing)
{
    // tanh(g x) / g for the drive's gains, against the value from the double functions: within
    // 1 ulp, odd, never above 1 / g; at g = 1 tanh itself; four at a time the same bits.
    for (const float g : {1.0f, 1.05f, 2.0f, 3.7f, 6.0f})
    {
        SCOPED_TRACE(g);
        int64_t worstUlps = 0;
        for (uint32_t bits = 0x30000000u; bits < 0x42000000u; bits += 997) // 5e-10 .. 32
        {
            const float x = fromBits(bits);
            const float y = FastTanh::scaled(x, g);
            const double exact = std::tanh(static_cast<double>(g) * x) / g;
            worstUlps = std::max(worstUlps, ulpsApart(y, static_cast<float>(exact)));
            ASSERT_EQ(FastTanh::scaled(-x, g), -y) << x;
            ASSERT_LE(y, 1.0f / g) << x;
            if (g == 1.0f)
            {
                ASSERT_EQ(ordered(y), ordered(FastTanh::of(x))) << x;
            }
        }
        EXPECT_LE(worstUlps, 1);

        for (const float x : {1e-4f, 0.1f, 0.7f, 1.5f / g, 9.0f / g, 30.0f, -2.0f})
        {
            float in[4] = {x, -x, 0.5f * x, x}, out[4];
            auto lanesOf = [&](auto set)
            {
                using L = decltype(set);
                L::store(out, FastTanh::scaled<L>(L::load(in), L::broadcast(static_cast<double>(g)),
                                                  L::broadcast(FastTanh::limitFor(g))));
                return out[3];
            };
            EXPECT_EQ(ordered(lanesOf(lanes::portable::Set{})), ordered(FastTanh::scaled(x, g))) << x;
            EXPECT_EQ(ordered(lanesOf(lanes::Baseline{})), ordered(FastTanh::scaled(x, g))) << x;
        }
    }
}

TEST(FastTanh, EightAtATimeInSinglePrecisionStaysWithinSixUlpsOfTanhOfTheProductOverTheGain)
{
    // The oversampled saturator's function: odd, within 6 ulps over the range it meets, and so
    // never above 1 / g by more than those (beyond the limit the value is held).
    for (const float g : {1.0f, 2.0f, 3.7f, 6.0f})
    {
        SCOPED_TRACE(g);
        int64_t worstUlps = 0;
        const auto gain = lanes::Baseline::broadcast8(g),
                   limit = lanes::Baseline::broadcast8(FastTanh::limitFor8(g));
        for (uint32_t bits = 0x30000000u; bits < 0x42000000u; bits += 8 * 1009)
        {
            float in[8], out[8];
            for (int k = 0; k < 8; ++k)
                in[k] = (k % 2 == 0 ? 1.0f : -1.0f) * fromBits(bits + static_cast<uint32_t>(k));
            lanes::Baseline::store8(
                out, FastTanh::scaled8<lanes::Baseline>(lanes::Baseline::load8(in), gain, limit));
            float portableOut[8];
            lanes::portable::Set::store8(
                portableOut, FastTanh::scaled8<lanes::portable::Set>(
                                 lanes::portable::Set::load8(in), lanes::portable::Set::broadcast8(g),
                                 lanes::portable::Set::broadcast8(FastTanh::limitFor8(g))));
            for (int k = 0; k < 8; ++k)
            {
                const double exact = std::tanh(static_cast<double>(g) * in[k]) / g;
                worstUlps = std::max(worstUlps, ulpsApart(out[k], static_cast<float>(exact)));
                ASSERT_EQ(ordered(out[k]), ordered(portableOut[k])) << in[k];
                ASSERT_LE(std::abs(out[k]), 1.0f / g * (1.0f + 6.0f * FLT_EPSILON)) << in[k];
            }
        }
        std::cout << "  gain " << g << ": within " << worstUlps << " ulps\n";
        EXPECT_LE(worstUlps, 6);
    }
}

namespace
{
// The literal oscillator: a float phase, stepped and wrapped, and the sine of it.
struct LiteralSine
{
    float phase = 0.0f, increment = 0.0f;
    float next()
    {
        phase += increment;
        if (phase > SineOscillator::twoPi)
            phase -= SineOscillator::twoPi;
        return static_cast<float>(std::sin(static_cast<double>(phase)));
    }
};

// Wow (0.6 Hz) and flutter (7.3 Hz) at every sample rate a host may run, and two odd ones.
std::vector<float> increments()
{
    std::vector<float> result;
    for (float rate :
         {8000.0f, 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f, 384000.0f, 12345.0f})
    {
        result.push_back(3.7699115f / rate);
        result.push_back(45.867256f / rate);
    }
    return result;
}
} // namespace

TEST(SineOscillator, FollowsTheLiteralPhaseAndItsSineToOneUlpForMinutes)
{
    // Two minutes at each rate (at most 1.5 million samples): the phase is the literal one
    // exactly, the sine within 1 ulp of the correctly rounded sine, and off by that ulp rarely.
    for (float increment : increments())
    {
        SCOPED_TRACE(increment);
        LiteralSine literal{0.0f, increment};
        SineOscillator oscillator;
        oscillator.reset();
        oscillator.setIncrement(increment);
        const int length = std::min(1500000, static_cast<int>(120.0f * 6.2831855f / increment / 0.6f));
        std::vector<float> sines(static_cast<size_t>(length));
        for (int start = 0; start < length; start += 64)
            oscillator.run<lanes::Baseline>(sines.data() + start, std::min(64, length - start));
        int offByOne = 0;
        for (int i = 0; i < length; ++i)
        {
            const float expected = literal.next();
            const auto apart = ulpsApart(sines[static_cast<size_t>(i)], expected);
            ASSERT_LE(apart, 1) << "sample " << i;
            offByOne += apart == 1 ? 1 : 0;
        }
        EXPECT_EQ(oscillator.getPhase(), literal.phase);
        EXPECT_LT(offByOne, length / 100000 + 1);
    }
}

TEST(SineOscillator, GivesTheSameSinesHoweverTheyAreAskedFor)
{
    // Whole runs, single samples, odd runs, skipped stretches, the portable lanes: the same bits.
    const float increment = 45.867256f / 44100.0f;
    const int length = 300000;
    SineOscillator whole;
    whole.setIncrement(increment);
    std::vector<float> expected(static_cast<size_t>(length));
    for (int start = 0; start < length; start += 64)
        whole.run<lanes::Baseline>(expected.data() + start, std::min(64, length - start));

    SineOscillator pieces;
    pieces.setIncrement(increment);
    const int sizes[] = {1, 7, 64, 3, 0, 33, 8, 17, 0, 64, 5};
    std::vector<float> got(static_cast<size_t>(length));
    int start = 0;
    for (size_t k = 0; start < length; ++k)
    {
        const int size = sizes[k % std::size(sizes)];
        if (size == 0) // a block without depth: the phase moves, no sines
        {
            const int n = std::min(500, length - start);
            pieces.skip(n);
            for (int i = 0; i < n; ++i)
                got[static_cast<size_t>(start + i)] = expected[static_cast<size_t>(start + i)];
            start += n;
            continue;
        }
        const int n = std::min(size, length - start);
        if (k % 3 == 0)
            pieces.run<lanes::portable::Set>(got.data() + start, n);
        else if (n == 1)
            got[static_cast<size_t>(start)] = pieces.advance();
        else
            pieces.run<lanes::Baseline>(got.data() + start, n);
        start += n;
    }
    for (int i = 0; i < length; ++i)
        ASSERT_EQ(ordered(got[static_cast<size_t>(i)]), ordered(expected[static_cast<size_t>(i)]))
            << "sample " << i;
    EXPECT_EQ(pieces.getPhase(), whole.getPhase());
}
