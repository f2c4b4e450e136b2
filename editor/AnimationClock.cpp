#include "editor/AnimationClock.h"

namespace vesk::gui
{
namespace
{
// While on the vertical blank, the timer only watches that blanks still come.
constexpr int watchIntervalMs = 250;
constexpr double blanksStoppedAfterMs = 150.0;
// Behind by more than this (a stalled message thread), the clock starts again from now instead
// of catching up with a burst of ticks.
constexpr double mostBehindMs = 100.0;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

AnimationClock::AnimationClock(juce::Component& c, std::function<void()> tick)
    : owner(c), onTick(std::move(tick))
{
}

AnimationClock::~AnimationClock()
{
    stop();
}

void AnimationClock::start()
{
    if (running)
        return;
    running = true;
    onVBlank = false;
    useTimer(static_cast<int>(tickMs));
    vblank = juce::VBlankAttachment(&owner, [this] { vblankAt(now()); });
}

void AnimationClock::stop()
{
    running = false;
    stopTimer();
    vblank = juce::VBlankAttachment();
}

void AnimationClock::vblankAt(double nowMs)
{
    if (!running)
        return;
    lastVBlankMs = nowMs;
    if (!onVBlank)
    {
        // The timer's ticks end here; the next one is due a tick after now.
        onVBlank = true;
        nextTickMs = nowMs + tickMs;
        useTimer(watchIntervalMs);
        return;
    }
    if (nowMs - nextTickMs > mostBehindMs)
        nextTickMs = nowMs;
    // At most two ticks for one blank, so that a display slower than 40 Hz keeps the pace.
    for (int i = 0; i < 2 && nowMs >= nextTickMs; ++i)
    {
        nextTickMs += tickMs;
        onTick();
    }
}

void AnimationClock::timerAt(double nowMs)
{
    if (!running)
        return;
    if (onVBlank)
    {
        if (nowMs - lastVBlankMs < blanksStoppedAfterMs)
            return;
        onVBlank = false;
        useTimer(static_cast<int>(tickMs));
    }
    onTick();
}

void AnimationClock::timerCallback()
{
    timerAt(now());
}

void AnimationClock::useTimer(int intervalMs)
{
    if (getTimerInterval() != intervalMs)
        startTimer(intervalMs);
}
} // namespace vesk::gui
