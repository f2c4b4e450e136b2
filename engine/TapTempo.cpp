/*
 * Averages the intervals between taps into a beat. Each tap is measured from the last one on the
 * beat; a single outlier is parked in `strayTap`, and the tap after it decides whether the outlier
 * is dropped or a new tempo begins.
 */
#include "engine/TapTempo.h"

#include <cmath>

namespace vesk::engine
{
std::optional<double> TapTempo::beat() const
{
    if (count == 0)
        return std::nullopt;
    double sum = 0.0;
    // Summing from index 0 works before and after the ring wraps, since order does not affect an
    // average.
    for (int i = 0; i < count; ++i)
        sum += intervals[static_cast<size_t>(i)];
    return sum / count;
}

void TapTempo::reset()
{
    lastTap.reset();
    strayTap.reset();
    count = next = 0;
}

bool TapTempo::agrees(double interval, double reference) const
{
    return std::abs(interval - reference) <= tolerance * reference;
}

void TapTempo::startOver(double seconds)
{
    reset();
    lastTap = seconds;
}

void TapTempo::add(double interval)
{
    intervals[static_cast<size_t>(next)] = interval;
    next = (next + 1) % averaged;
    count = count < averaged ? count + 1 : averaged;
}

std::optional<double> TapTempo::tap(double seconds)
{
    if (!std::isfinite(seconds))
        return beat();
    // Pauses and bounces are measured from the newest accepted tap, stray or not.
    const double latest = strayTap.value_or(lastTap.value_or(seconds));
    if (!lastTap || seconds - latest > pauseSeconds || seconds < latest)
    {
        startOver(seconds);
        return std::nullopt;
    }
    if (seconds - latest < shortestInterval)
        return beat();

    const double interval = seconds - *lastTap;
    if (count == 0)
    {
        add(interval);
        lastTap = seconds;
        return beat();
    }

    const double average = *beat();
    if (agrees(interval, average))
    {
        // On the beat; a stray tap in between was one too many.
        add(interval);
        lastTap = seconds;
        strayTap.reset();
        return beat();
    }
    if (!strayTap)
    {
        // With a 0.5 s beat, a tap 0.2 s after the last misses by 0.3, over the 0.15 allowed, and
        // is parked.
        strayTap = seconds;
        return beat();
    }

    // Two taps off the old beat: if they agree with each other, that is the new beat.
    const double first = *strayTap - *lastTap, second = seconds - *strayTap;
    // Both intervals are computed first because this clears the taps they come from.
    reset();
    lastTap = seconds;
    if (agrees(second, first))
        add(first);
    add(second);
    return beat();
}
} // namespace vesk::engine
