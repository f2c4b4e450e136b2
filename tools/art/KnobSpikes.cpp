/*
 * Shades one spike at one pixel, with no stored state. The offset is turned into coordinates along
 * and across the spike's axis; a tapering outline gives the coverage, and a faceted normal gives
 * the metal shade. The pointer is also brightened and gets an inlay that continues the one on the
 * ring and cap.
 */
#include "KnobDesign.h"
#include "Metal.h"

namespace vesk::tools::knob
{

Rgba shadeSpike(const Design& design, float dx, float dy, float r, int k)
{
    const bool big = k % 3 == 0;
    const bool pointer = k == 9; // straight up: the angle is measured from +x, y down
    const float angle = static_cast<float>(k) * (pi / 6.0f);
    const float ax = std::cos(angle), ay = std::sin(angle);
    // along starts at zero at the root, and across is signed. For k = 9 the axis is (0, -1), so
    // across equals dx and the inlay lines up with the one in the ring.
    const float along = dx * ax + dy * ay - design.spikeRoot;
    const float across = -dx * ay + dy * ax;

    const float tip =
        (pointer ? design.pointerTip : (big ? design.bigTip : design.smallTip)) - design.spikeRoot;
    const float half0 = big ? design.bigHalfWidth : design.smallHalfWidth;

    // Leaves a pixel of margin for soft edges and rejects most spikes before the pow calls.
    if (along < -1.0f || along > tip + 1.0f || std::abs(across) > half0 + 1.0f)
        return {};

    const float u = clamp01(along / tip);
    // An exponent above 1 gives concave sides: halfway along, a 50 px half-width is down to about
    // 19.6 px.
    const float halfWidth = half0 * std::pow(1.0f - u, 1.35f);
    const float slope = half0 * 1.35f * std::pow(1.0f - u + 1.0e-4f, 0.35f) / tip;
    // Dividing by the slope term turns the sideways gap into an approximate perpendicular
    // distance, so slanted edges are as soft as straight ones.
    float distance = (std::abs(across) - halfWidth) / std::sqrt(1.0f + slope * slope);

    // u is clamped past the tip, so the distance is taken to the tip point itself.
    if (along > tip)
        distance = std::sqrt((along - tip) * (along - tip) + across * across);

    const float coverage = clamp01(0.5f - distance);

    if (coverage <= 0.0f)
        return {};

    // Two faces meeting in a ridge, a narrow bevel at the outline, falling toward the tip.
    const float side = across >= 0.0f ? 1.0f : -1.0f;
    // The face change is spread over 0.9 px to each side, as a hard sign flip would alias along
    // the ridge.
    const float ridge = std::max(-1.0f, std::min(1.0f, across / 0.9f));
    const float bevel = 1.0f - smoothStep(0.0f, 2.2f, halfWidth - std::abs(across));
    const float tilt = 0.8f * ridge + 1.1f * side * bevel;
    const Vec3 n = normalised({-ay * tilt + ax * 0.35f, ax * tilt + ay * 0.35f, 1.0f});

    float m = design.spikeAmbient + (1.0f - 0.8f * design.spikeAmbient) * metalShade(n, 0.35f);
    m *= 0.72f + 0.42f * smoothStep(0.0f, 0.55f, u) - 0.12f * smoothStep(0.75f, 1.0f, u);
    m *= 1.0f + 0.07f * gradientNoise(along / 14.0f, across * 0.9f, design.seed + 5U);
    // Darkens the spike to half where it emerges from the ring.
    m *= 0.5f + 0.5f * smoothStep(design.ringOuter - 4.0f, design.ringOuter + 16.0f, r);

    Rgba c{0.9f * m, 0.885f * m, 0.87f * m, coverage};

    if (pointer)
    {
        c.r = std::min(1.0f, c.r * 1.1f + 0.04f);
        c.g = std::min(1.0f, c.g * 1.1f + 0.04f);
        c.b = std::min(1.0f, c.b * 1.1f + 0.04f);

        // At the root this equals the ring's inlay width; it narrows outward and fades away
        // between u = 0.6 and 0.8.
        const float inlayHalf = 0.5f * design.pointerWidth * (1.0f - 0.75f * u);
        const float inlay = clamp01(inlayHalf - std::abs(across) + 0.5f) * (1.0f - smoothStep(0.6f, 0.8f, u));

        if (inlay > 0.0f)
        {
            const auto red = inlayColour(across, inlayHalf);
            c.r = lerp(c.r, red.r, inlay);
            c.g = lerp(c.g, red.g, inlay);
            c.b = lerp(c.b, red.b, inlay);
        }
    }

    return c;
}

} // namespace vesk::tools::knob
