#pragma once

#include <array>
#include <optional>

namespace vesk::engine
{
// Turns taps on a button into a beat: the average of the last intervals between taps. A pause of
// more than two seconds starts over. One tap far off the beat (a double tap, a stray click) is
// left out; when the next tap agrees with it instead, the player changed tempo and the taps
// start over from the two new intervals. Message thread only.
class TapTempo
{
public:
    static constexpr double pauseSeconds = 2.0;
    static constexpr int averaged = 4; // intervals
    // Taps closer than this (above 999 BPM) are a bouncing button, not a beat.
    static constexpr double shortestInterval = 60.0 / 999.0;
    // An interval within this share of the average belongs to the beat.
    static constexpr double tolerance = 0.3;

    // A tap at `seconds` on a clock that runs forward. The beat in seconds once there is one
    // (from the second tap on), else nothing.
    std::optional<double> tap(double seconds);

    std::optional<double> beat() const;
    void reset();

    // What a beat sets: the tempo in BPM, or the free delay time in milliseconds.
    static double bpmFor(double beatSeconds) { return 60.0 / beatSeconds; }
    static double millisecondsFor(double beatSeconds) { return beatSeconds * 1000.0; }

private:
    bool agrees(double interval, double reference) const;
    void startOver(double seconds);
    void add(double interval);

    std::optional<double> lastTap;  // the last tap on the beat
    std::optional<double> strayTap; // a tap since then that was off the beat
    std::array<double, averaged> intervals{};
    int count = 0; // intervals held, the newest at (next - 1)
    int next = 0;
};
} // namespace vesk::engine
