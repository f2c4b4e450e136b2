// The editor's ticks: 40 a second on average whatever the display's blank rate, from a timer
// while no blanks come, and no burst after a stall.
#include "editor/AnimationClock.h"

#include <gtest/gtest.h>

using vesk::gui::AnimationClock;

namespace
{
struct CountedClock
{
    CountedClock() { clock.start(); }

    juce::Component owner;
    int ticks = 0;
    AnimationClock clock{owner, [this] { ++ticks; }};
};

// Blanks every `periodMs` (each moved by up to `jitterMs`) from `fromMs` for `seconds`; returns
// the time of the last.
double blanks(AnimationClock& clock, double fromMs, double periodMs, double seconds, double jitterMs = 0.0)
{
    juce::Random random(7);
    double t = fromMs;
    for (int i = 0; i * periodMs < seconds * 1000.0; ++i)
    {
        t = fromMs + i * periodMs + (random.nextDouble() * 2.0 - 1.0) * jitterMs;
        clock.vblankAt(t);
    }
    return t;
}
} // namespace

TEST(AnimationClock, TicksFortyTimesASecondWhateverTheBlankRate)
{
    struct Case
    {
        double hz, jitterMs;
    };
    for (const auto [hz, jitter] :
         {Case{144, 0}, Case{100, 0}, Case{100, 3}, Case{60, 0}, Case{50, 2}, Case{30, 0}})
    {
        SCOPED_TRACE(testing::Message() << hz << " Hz, jitter " << jitter << " ms");
        CountedClock c;
        blanks(c.clock, 1000.0, 1000.0 / hz, 10.0, jitter);
        EXPECT_NEAR(c.ticks, 400, 2);
    }
}

TEST(AnimationClock, TheTimerTicksUntilBlanksComeAndAgainWhenTheyStop)
{
    CountedClock c;
    for (int i = 1; i <= 4; ++i)
        c.clock.timerAt(i * 25.0); // no window yet
    EXPECT_EQ(c.ticks, 4);

    const double last = blanks(c.clock, 110.0, 10.0, 1.0);
    EXPECT_NEAR(c.ticks, 4 + 40, 1);

    // While blanks come, the timer only watches them.
    const int before = c.ticks;
    c.clock.timerAt(last + 20.0);
    EXPECT_EQ(c.ticks, before);

    // Blanks stopped (a hidden window): the timer gives the ticks again.
    c.clock.timerAt(last + 250.0);
    c.clock.timerAt(last + 275.0);
    EXPECT_EQ(c.ticks, before + 2);
}

TEST(AnimationClock, AStalledMessageThreadDoesNotBringABurstOfTicks)
{
    CountedClock c;
    const double last = blanks(c.clock, 0.0, 10.0, 1.0);
    const int before = c.ticks;
    blanks(c.clock, last + 1000.0, 10.0, 0.1); // a second later: 100 ms of blanks
    EXPECT_LE(c.ticks - before, 5);
}

TEST(AnimationClock, AStoppedClockGivesNoTicks)
{
    CountedClock c;
    c.clock.stop();
    EXPECT_FALSE(c.clock.isRunning());
    blanks(c.clock, 0.0, 10.0, 1.0);
    c.clock.timerAt(2000.0);
    EXPECT_EQ(c.ticks, 0);
}
