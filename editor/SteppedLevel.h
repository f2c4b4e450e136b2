#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace vesk::gui
{
// An 8-bit level of the picture (an alpha, an opacity) that follows its target, tick by tick, in
// steps worth a repaint: a jump at once, a change of two levels or more at most every other
// tick, a smaller one once it has stood for a few ticks. A glow fading over a second then
// repaints the window some ten times a second instead of on every tick, and always ends exactly
// on its target.
class SteppedLevel
{
public:
    // True when the shown level moved (the picture must be repainted).
    bool follow(juce::uint8 target)
    {
        ++ticksSinceMove;
        const int distance = std::abs(static_cast<int>(target) - static_cast<int>(shown));
        if (distance == 0)
        {
            waited = 0;
            return false;
        }
        ++waited;
        if (distance >= jump || (distance >= 2 && ticksSinceMove >= 2) || waited >= patience)
        {
            shown = target;
            waited = 0;
            ticksSinceMove = 0;
            return true;
        }
        return false;
    }

    juce::uint8 get() const noexcept { return shown; }

private:
    static constexpr int jump = 8;
    static constexpr int patience = 4;
    juce::uint8 shown = 0;
    int waited = 0;
    int ticksSinceMove = 0;
};
} // namespace vesk::gui
