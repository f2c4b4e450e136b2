#pragma once

namespace vesk::gui
{
// Decides when a change of the glow's look is worth repainting: a jump at once, a change of two
// levels or more every sixth tick, a smaller one once it has stood for six ticks. A glow fading
// over a second then repaints the window about seven times a second instead of on every tick
// (each repaint of the backdrop is the whole window), and the picture always ends exactly on
// what the glow gives.
class RepaintPacer
{
public:
    // Called once per tick with how far the shown look is from the current one; true when the
    // shown look should become the current one now.
    bool shouldFollow(int distance)
    {
        ++ticksSinceMove;
        if (distance == 0)
        {
            waited = 0;
            return false;
        }
        ++waited;
        if (distance >= jump || (distance >= 2 && ticksSinceMove >= interval) || waited >= patience)
        {
            waited = 0;
            ticksSinceMove = 0;
            return true;
        }
        return false;
    }

private:
    static constexpr int jump = 12;
    static constexpr int interval = 6;
    static constexpr int patience = 6;
    int waited = 0;
    int ticksSinceMove = interval;
};
} // namespace vesk::gui
