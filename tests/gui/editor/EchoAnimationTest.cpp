// The echo train behind the display: when it starts, when its repeats launch sparks, when it
// ends, and that it is repeatable.
#include "editor/EchoAnimation.h"

#include <gtest/gtest.h>

using namespace vesk::gui;

namespace
{
// Seconds per advance, 25 ms, which makes forty ticks a second.
constexpr float tick = 0.025f;

// The onsets argument is a running total, not a count per tick: a train starts when it differs
// from the last total seen, and start() sets the first one.
EchoAnimation::Inputs inputs(int onsets, float level, float delay, float fb, float mix = 0.3f)
{
    return {onsets, level, delay, fb, mix};
}

// Advances a running train and returns the clock at each repeat that launched.
std::vector<double> launchTimes(EchoAnimation& a, const EchoAnimation::Inputs& in, int ticks)
{
    std::vector<double> times;
    for (int i = 0; i < ticks; ++i)
    {
        const int before = a.echoesLaunched;
        a.advance(tick, in);
        // One advance can launch several repeats when the delay is shorter than a tick; each is
        // recorded with the same clock value.
        for (int k = before; k < a.echoesLaunched; ++k)
            times.push_back(a.clock);
    }
    return times;
}
} // namespace

TEST(EchoAnimation, AnOnsetStartsATrainWhoseRepeatsFollowTheDelay)
{
    EchoAnimation a;
    a.start(0);
    a.advance(tick, inputs(0, 0.0f, 0.1f, 0.5f));
    // A launch count of maxRepeats is the idle state, and a new onset sets it back to 0.
    EXPECT_EQ(a.echoesLaunched, EchoAnimation::maxRepeats) << "no train without an onset";
    EXPECT_TRUE(a.particles.empty());

    a.advance(tick, inputs(3, 0.5f, 0.1f, 0.5f)); // several onsets between ticks start one train
    EXPECT_EQ(a.echoesLaunched, 0);
    EXPECT_FLOAT_EQ(a.echoAmplitude, 0.7f);
    const float onset = a.onsetTime;

    // Sixteen ticks span 0.4 s, enough for the repeats due at 0.1, 0.2 and 0.3 s. A launch shows
    // only at the next tick, so it may be up to one tick late.
    const auto times = launchTimes(a, inputs(3, 0.5f, 0.1f, 0.5f), 16);
    ASSERT_GE(times.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(times[k] - onset, 0.1 * static_cast<double>(k + 1), tick + 1e-4) << "repeat " << k + 1;
    EXPECT_GT(a.glow, 0.0f);
    EXPECT_FALSE(a.particles.empty());
}

TEST(EchoAnimation, FeedbackZeroLaunchesOnceAndFullFeedbackLaunchesAll24)
{
    EchoAnimation none;
    none.start(0);
    none.advance(tick, inputs(1, 1.0f, 0.05f, 0.0f));
    // Ten ticks cover 0.25 s, past both launches due at 0.05 and 0.10 s.
    for (int i = 0; i < 10; ++i)
        none.advance(tick, inputs(1, 1.0f, 0.05f, 0.0f));
    EXPECT_EQ(none.echoesLaunched, EchoAnimation::maxRepeats)
        << "the second launch has strength 0 and ends it";
    EXPECT_EQ(none.particles.size(), 10u) << "int(10 x 1.0) sparks from repeat 1";

    EchoAnimation full;
    full.start(0);
    full.advance(tick, inputs(1, 1.0f, 0.02f, 1.0f));
    // The 24 repeats take 24 x 0.02 = 0.48 s, well within the 40 ticks, or 1 s, and some ticks
    // launch two.
    const auto times = launchTimes(full, inputs(1, 1.0f, 0.02f, 1.0f), 40);
    EXPECT_EQ(times.size(), 24u);
}

TEST(EchoAnimation, SparksAreCappedAt180AndRiseOutOfTheBand)
{
    EchoAnimation a;
    a.start(0);
    size_t most = 0;
    for (int i = 0; i < 200; ++i)
    {
        // The total rises every 8 ticks, so a new train starts each 0.2 s, before the previous
        // one's 0.48 s are over, and sparks pile up to the cap.
        a.advance(tick, inputs(i / 8, 1.0f, 0.02f, 1.0f));
        most = std::max(most, a.particles.size());
        ASSERT_LE(a.particles.size(), EchoAnimation::maxParticles);
    }
    // Reaching the cap exactly shows that the limit was really tested.
    EXPECT_EQ(most, EchoAnimation::maxParticles);
    EXPECT_GE(a.particles.capacity(), 200u);
    for (const auto& p : a.particles)
    {
        EXPECT_GT(p.life, 0.0f);
        // Smaller y is higher on the display, so no remaining spark lies above 128.
        EXPECT_GE(p.y, 128.0f);
    }
}

TEST(EchoAnimation, ANewOnsetEveryTickLightsNoSparks)
{
    EchoAnimation a;
    a.start(0);
    // Each onset restarts the train after 25 ms, long before its first repeat is due at 0.3 s.
    for (int i = 1; i <= 60; ++i)
        a.advance(tick, inputs(i, 0.8f, 0.3f, 0.7f));
    EXPECT_TRUE(a.particles.empty());
    EXPECT_EQ(a.echoesLaunched, 0);
}

TEST(EchoAnimation, SameOnsetsGiveTheSameSparksAndTheGlowKeepsAFloor)
{
    EchoAnimation a, b;
    a.start(5);
    b.start(5);
    for (int i = 0; i < 120; ++i)
    {
        // The total stays at the starting 5 for 30 ticks and then rises to 6, 7 and 8, giving
        // three trains at different levels.
        const auto in = inputs(5 + i / 30, 0.3f + 0.01f * static_cast<float>(i % 30), 0.12f, 0.8f, 0.9f);
        a.advance(tick, in);
        b.advance(tick, in);
    }
    // Sizes must match before the loop indexes both lists.
    ASSERT_EQ(a.particles.size(), b.particles.size());
    for (size_t i = 0; i < a.particles.size(); ++i)
    {
        EXPECT_EQ(a.particles[i].x, b.particles[i].x);
        EXPECT_EQ(a.particles[i].y, b.particles[i].y);
        EXPECT_EQ(a.particles[i].life, b.particles[i].life);
    }

    EchoAnimation quiet;
    quiet.start(0);
    // Ten seconds without an onset let the glow settle at its floor, here 0.8 x 0.15 x 0.9 =
    // 0.108.
    for (int i = 0; i < 400; ++i)
        quiet.advance(tick, inputs(0, 0.0f, 0.3f, 0.8f, 0.9f));
    EXPECT_FLOAT_EQ(quiet.glow, 0.8f * 0.15f * 0.9f) << "much feedback and mix keep a faint glow";
}

TEST(EchoAnimation, EchoPathRunsFromLowerLeftToUpperRight)
{
    const auto dry = EchoAnimation::echoPoint(0.0f);
    EXPECT_FLOAT_EQ(dry.x, 67.2f);
    EXPECT_FLOAT_EQ(dry.y, 354.5f);
    // A huge argument stands in for the limit the path approaches.
    const auto far = EchoAnimation::echoPoint(1.0e6f);
    EXPECT_NEAR(far.x, 838.08f, 0.01f);
    EXPECT_NEAR(far.y, 295.75f, 0.01f);
    EXPECT_FLOAT_EQ(EchoAnimation::echoScale(0.0f), 1.0f);
    EXPECT_LT(EchoAnimation::echoScale(5.0f), EchoAnimation::echoScale(4.0f));
}
