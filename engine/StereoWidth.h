#pragma once

namespace vesk::engine
{
// Mid/side width of the wet signal: 1 leaves the lines as they are, 0 gives both sides the mid.
class StereoWidth
{
public:
    void setBlock(float widthPercent) noexcept { factor = widthPercent * 0.01f; }

    struct Pair
    {
        float left, right, mid;
    };

    Pair process(float yL, float yR) const noexcept
    {
        const float mid = 0.5f * (yL + yR);
        const float side = 0.5f * (yL - yR) * factor;
        return {mid + side, mid - side, mid};
    }

private:
    float factor = 1.0f;
};
} // namespace vesk::engine
