#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// Gives the editor its ticks, 40 a second on average. While the editor is in a window they ride
// on the display's vertical blank, which the framework's window wakes the message thread for in
// any case (100 times a second on Linux): a timer of their own would wake it another 40 times,
// the largest part of what an idle editor costs. Before there is a window, or while vertical
// blanks do not come (a hidden window, a platform without them), a timer gives the ticks.
class AnimationClock : private juce::Timer
{
public:
    static constexpr double tickMs = 25.0;

    AnimationClock(juce::Component& owner, std::function<void()> onTick);
    ~AnimationClock() override;

    void start();
    void stop();
    bool isRunning() const noexcept { return running; }

    // What the vertical blank and the timer call; `nowMs` on the high-resolution millisecond
    // counter. Public so that the scheduling can be tested without a display.
    void vblankAt(double nowMs);
    void timerAt(double nowMs);

private:
    void timerCallback() override;
    void useTimer(int intervalMs);

    juce::Component& owner;
    std::function<void()> onTick;
    juce::VBlankAttachment vblank;
    bool running = false;
    bool onVBlank = false;
    double nextTickMs = 0.0;
    double lastVBlankMs = 0.0;
};
} // namespace vesk::gui
