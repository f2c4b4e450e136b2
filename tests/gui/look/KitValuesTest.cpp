// The drawing kit's pure parts: colour ramp, meter counts, button shades, particle strength and
// the glow ramps.
#include "look/DrawingKit.h"
#include "look/KnobLook.h"
#include "look/PanelLook.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesk::gui;

TEST(HeatColour, StopsAndClamping)
{
    // Out-of-range positions take the nearest end stop: 1.5 gives the colour of 1.0 and -0.3 that
    // of 0.0. NaN compares false with everything, so it needs a defined outcome too, and lands on
    // the top stop.
    const std::pair<float, juce::uint32> cases[] = {
        {0.0f, 0xff4a0208},
        {0.42f, 0xffc20812},
        {0.78f, 0xffff1e2b},
        {1.0f, 0xffffe2e4},
        {1.5f, 0xffffe2e4},
        {-0.3f, 0xff4a0208},
        {std::numeric_limits<float>::quiet_NaN(), 0xffffe2e4},
    };
    for (const auto& [x, argb] : cases)
        EXPECT_EQ(heatColour(x).getARGB(), argb) << x;
    // 0.21 is halfway from 0 to 0.42, so the expected colour is the even blend of the first two
    // stops.
    EXPECT_EQ(heatColour(0.21f), juce::Colour(0xff4a0208).interpolatedWith(juce::Colour(0xffc20812), 0.5f));
}

TEST(Meter, LitSegmentsSpanMinus48To0Decibels)
{
    // The 28 segments share 48 dB. A level of 0.5 is about -6 dB, so 42 / 48 * 28 = 24.5 lights
    // 24; 0.1 is -20 dB, 28 / 48 * 28 = 16.3, lights 16. 0.001 is -60 dB, below the scale, and
    // zero or negative levels have no logarithm to take.
    const std::pair<float, int> cases[] = {{1.0f, 28},  {2.0f, 28}, {0.5f, 24}, {0.1f, 16},
                                           {0.001f, 0}, {0.0f, 0},  {-1.0f, 0}};
    for (const auto& [level, lit] : cases)
        EXPECT_EQ(meterLitSegments(level), lit) << level;
}

TEST(PanelLook, ButtonShadesDarkerWhilePressedAndLighterUnderTheMouse)
{
    // Pressed wins over the mouse being there: the last two rows expect the same shades.
    const struct
    {
        bool highlighted, down;
        juce::uint32 top, bottom;
    } cases[] = {
        {false, false, 0xff222226u, 0xff131315u},
        {true, false, 0xff3e3e42u, 0xff28282au},
        {false, true, 0xff1b1b1eu, 0xff0f0f10u},
        {true, true, 0xff1b1b1eu, 0xff0f0f10u},
    };
    for (const auto& c : cases)
    {
        const auto shades = PanelLook::buttonShades(c.highlighted, c.down);
        EXPECT_EQ(shades.top.getARGB(), c.top) << c.highlighted << c.down;
        EXPECT_EQ(shades.bottom.getARGB(), c.bottom) << c.highlighted << c.down;
    }
}

TEST(Glows, BackgroundVeinsBreatheAndGrowWithTheGlow)
{
    EXPECT_FLOAT_EQ(veinsOpacity(0.0f, 0.0), 0.1f);
    EXPECT_FLOAT_EQ(veinsOpacity(0.0f, 12.3), 0.1f);
    for (double t = 0.0; t < 8.0; t += 0.05)
    {
        const float v = veinsOpacity(1.0f, t);
        ASSERT_GE(v, 0.604f - 1e-4f) << t;
        ASSERT_LE(v, 0.82f + 1e-4f) << t;
    }
    EXPECT_FLOAT_EQ(logoGlowAlpha(0.0f), 0.18f);
    EXPECT_FLOAT_EQ(logoGlowAlpha(0.1f), 0.18f);
    EXPECT_FLOAT_EQ(logoGlowAlpha(1.0f), 0.73f);
}

TEST(Particles, FadeInOverTheFirst15PercentThenOut)
{
    // Life counts down from 2.0. At 1.7 the first 15 % (0.3) has passed and the strength is the
    // remaining share, 1.7 / 2 = 0.85.
    auto strength = [](float life) { return particleStrength({0, 0, 0, 0, life, 2.0f, 1.0f}); };
    EXPECT_FLOAT_EQ(strength(2.0f), 0.0f) << "invisible at birth";
    EXPECT_NEAR(strength(1.7f), 0.85f, 1e-5f);
    EXPECT_FLOAT_EQ(strength(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(strength(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(strength(-0.5f), 0.0f);
}

TEST(KnobLook, ProportionsAndArcIntensity)
{
    const auto big = KnobLook::proportions(120.0f, 120.0f, true);
    EXPECT_NEAR(big.radius, 49.107f, 1e-3f);
    EXPECT_NEAR(big.trackRadius, 53.036f, 1e-3f);
    // The image spans the knob's diameter: 2 * 49.107 / 512 = 0.1918.
    EXPECT_NEAR(KnobLook::imageScale(big.radius, 512), 0.1918f, 1e-4f);

    const auto small = KnobLook::proportions(56.0f, 56.0f, false);
    EXPECT_FLOAT_EQ(small.radius, 20.0f);
    EXPECT_FLOAT_EQ(small.trackRadius, 24.0f);
    // The pointer's ends are fractions of the radius, so they are multiplied back to pixels here.
    EXPECT_FLOAT_EQ(small.pointerStart * small.radius, 2.4f);
    EXPECT_FLOAT_EQ(small.pointerEnd * small.radius, 9.2f);

    // In these cases the stronger of the two arguments wins; they do not add up.
    EXPECT_FLOAT_EQ(KnobLook::intensity(0.7f, 0.0f), 0.7f);
    EXPECT_FLOAT_EQ(KnobLook::intensity(0.25f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(KnobLook::intensity(1.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(KnobLook::intensity(0.0f, 1.0f), 1.0f);
    EXPECT_EQ(KnobLook::arcGlowColour(1.0f).getAlpha(), 82) << "full arc glow";
}
