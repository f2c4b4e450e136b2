/*
 * Evaluates gradient noise, two octave sums built on it, and the distance to Voronoi borders, at
 * any point of the plane. A call finds the lattice cell of the point, hashes that cell and its
 * neighbours with the seed, and blends or compares what the hashes give. The only shared state is
 * a table of directions, filled on first use and read-only afterwards, so calls may come in any
 * order.
 */
#include "Noise.h"

#include <array>

namespace vesk::tools
{

namespace
{
struct GradientTable
{
    std::array<float, 32> gx{}, gy{};

    GradientTable()
    {
        // 32 evenly spread directions: enough to hide the lattice, cheap to look up.
        for (size_t i = 0; i < gx.size(); ++i)
        {
            // The half step keeps the directions off the axes: the first is at 5.625 degrees, and
            // they go on in steps of 11.25.
            const auto a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(gx.size());
            gx[i] = std::cos(a);
            gy[i] = std::sin(a);
        }
    }
};

const GradientTable& gradients()
{
    // A local static is initialised once, on the first call, even if several threads arrive
    // together.
    static const GradientTable table;
    return table;
}

inline float fade(float t) noexcept
{
    // First and second derivatives are zero at 0 and 1, so no crease shows where cells meet.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

inline int floorInt(float v) noexcept
{
    // The cast truncates toward zero, so negative fractions need one less: -1.3 becomes -1, then
    // -2, while -2.0 stays -2. The value must fit an int.
    const auto i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}
} // namespace

float gradientNoise(float x, float y, uint32_t seed) noexcept
{
    const auto& g = gradients();
    const int ix = floorInt(x), iy = floorInt(y);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);

    auto corner = [&](int cx, int cy, float dx, float dy)
    {
        // The mask must match the table size of 32. Neighbouring cells hash a shared corner to the
        // same gradient, which keeps the noise continuous.
        const auto k = static_cast<size_t>(hashCell(ix + cx, iy + cy, seed) & 31U);
        return g.gx[k] * dx + g.gy[k] * dy;
    };

    const float n00 = corner(0, 0, fx, fy);
    const float n10 = corner(1, 0, fx - 1.0f, fy);
    const float n01 = corner(0, 1, fx, fy - 1.0f);
    const float n11 = corner(1, 1, fx - 1.0f, fy - 1.0f);

    const float u = fade(fx), v = fade(fy);
    // With unit gradients the blend peaks near 0.707, at the middle of a cell, so 1.41 brings it
    // to about 1. On lattice points the result is 0.
    return 1.41f * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

float fbm(float x, float y, int octaves, uint32_t seed, float gain) noexcept
{
    // Rotation by about 36.9 degrees (a 3-4-5 triangle) and a lacunarity of 2.
    constexpr float c = 0.8f * 2.0f, s = 0.6f * 2.0f;

    float sum = 0.0f, amp = 1.0f, norm = 0.0f;

    for (int o = 0; o < octaves; ++o)
    {
        sum += amp * gradientNoise(x, y, seed + static_cast<uint32_t>(o) * 101U);
        norm += amp;
        amp *= gain;

        // Both new coordinates need the old x and y, so they are computed before either is
        // replaced.
        const float nx = c * x - s * y + 17.31f;
        const float ny = s * x + c * y - 9.73f;
        x = nx;
        y = ny;
    }

    // Dividing by the summed amplitudes keeps the range whatever the octave count: three octaves
    // at gain 0.5 divide by 1.75. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

float ridged(float x, float y, int octaves, uint32_t seed) noexcept
{
    constexpr float c = 0.8f * 2.0f, s = 0.6f * 2.0f;

    float sum = 0.0f, amp = 1.0f, norm = 0.0f;

    for (int o = 0; o < octaves; ++o)
    {
        const auto r = 1.0f - std::abs(gradientNoise(x, y, seed + static_cast<uint32_t>(o) * 131U));
        // Squaring narrows the ridge: noise 0 gives 1, noise 0.5 gives only 0.25.
        sum += amp * r * r;
        norm += amp;
        amp *= 0.5f;

        const float nx = c * x - s * y + 5.19f;
        const float ny = s * x + c * y + 12.07f;
        x = nx;
        y = ny;
    }

    return sum / norm;
}

VoronoiEdge voronoiEdge(float x, float y, uint32_t seed, float jitter) noexcept
{
    const int ix = floorInt(x), iy = floorInt(y);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);

    auto featurePoint = [&](int cx, int cy, float& px, float& py)
    {
        const auto h = hashCell(ix + cx, iy + cy, seed);
        // Positions are relative to the sample, which sits at the origin. With jitter 0.85 a point
        // stays between 0.075 and 0.925 of its cell; y hashes the hash again so it does not follow
        // x.
        px = static_cast<float>(cx) + 0.5f + jitter * (unitFloat(h) - 0.5f) - fx;
        py = static_cast<float>(cy) + 0.5f + jitter * (unitFloat(hashU32(h)) - 0.5f) - fy;
        return h;
    };

    // Nearest feature point first.
    float bestX = 0.0f, bestY = 0.0f, bestD = 1.0e9f;
    int bestCx = 0, bestCy = 0;
    uint32_t bestId = 0;

    for (int cy = -1; cy <= 1; ++cy)
        for (int cx = -1; cx <= 1; ++cx)
        {
            float px, py;
            const auto h = featurePoint(cx, cy, px, py);
            const float d = px * px + py * py;

            if (d < bestD)
            {
                bestD = d;
                bestX = px;
                bestY = py;
                bestCx = cx;
                bestCy = cy;
                bestId = h;
            }
        }

    // Then the distance to the bisectors between it and its neighbours: that is the true
    // distance to the cell border, not the F2 - F1 approximation, so lines keep an even width.
    VoronoiEdge result;
    result.distance = 1.0e9f;
    result.cellA = bestId;

    // The search is centred on the winning cell, not the sample's, so that cell's neighbours on
    // both sides are covered.
    for (int cy = bestCy - 2; cy <= bestCy + 2; ++cy)
        for (int cx = bestCx - 2; cx <= bestCx + 2; ++cx)
        {
            if (cx == bestCx && cy == bestCy)
                continue;

            float px, py;
            const auto h = featurePoint(cx, cy, px, py);
            const float dx = px - bestX, dy = py - bestY;
            const float len = std::sqrt(dx * dx + dy * dy);

            if (len < 1.0e-6f)
                continue;

            // Projects the midpoint onto the direction between the two points. For points at
            // (-0.2, 0) and (0.6, 0) the midpoint is (0.2, 0) and the border lies 0.2 away.
            const float d = (0.5f * (bestX + px) * dx + 0.5f * (bestY + py) * dy) / len;

            if (d < result.distance)
            {
                result.distance = d;
                result.cellB = h;
            }
        }

    return result;
}

} // namespace vesk::tools
