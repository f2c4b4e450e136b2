/*
 * Paints the knob one pixel at a time from formulas instead of drawn paths. Constructing the Knob
 * fixes the random wear and renders the stone maps once; pixel() then layers shadow, spikes, ring
 * and cap with over(), and changes no state. The ring and cap fake their relief by building a
 * surface normal and lighting it, then blend in the red pointer inlay. makeKnob() picks the
 * dimensions, fills a canvas from pixel() and converts it to an image.
 */
#include "Art.h"
#include "KnobDesign.h"
#include "Metal.h"
#include "StoneTexture.h"

#include <vector>

namespace vesk::tools
{

namespace
{
using namespace knob;

// An ellipse in image pixels: length and width are its semi-axes, angle is in radians, and depth
// is a unitless strength for the tilt of the normal.
struct Dent
{
    float x, y, length, width, angle, depth;
};

// A notch in the outer edge: angle and span are in radians, with span measured to each side of the
// middle, and depth is in pixels.
struct Chip
{
    float angle, span, depth;
};

float angleDistance(float a, float b) noexcept
{
    // Gives the shortest signed difference, so chips work across the seam at ±pi: 3.1 and -3.1 are
    // about 0.083 apart, not 6.2.
    return std::remainder(a - b, 2.0f * pi);
}

class Knob
{
public:
    explicit Knob(const Design& d) : design(d), centre(0.5f * static_cast<float>(d.size))
    {
        // One hash chain feeds all the wear, and braced lists evaluate left to right, so a given
        // seed repeats exactly. Adding or reordering a next() call changes every dent and chip
        // after it.
        uint32_t h = hashU32(d.seed);
        auto next = [&h]
        {
            h = hashU32(h + 0x9e3779b9U);
            return unitFloat(h);
        };

        // Wear: shallow dents in the ring and a few chips out of its outer edge.
        const float width = d.ringOuter - d.ringInner;

        for (int i = 0; i < 18; ++i)
        {
            const float a = 2.0f * pi * next();
            const float rr = d.ringInner + width * (0.12f + 0.8f * next());
            // Wear sizes are written for a 512 px image; at 372 px they shrink to about 0.73 of
            // that.
            const float scale = static_cast<float>(d.size) / 512.0f;
            dents.push_back({centre + rr * std::cos(a), centre + rr * std::sin(a),
                             scale * (3.0f + 8.0f * next()), scale * (1.2f + 1.6f * next()),
                             a + pi * 0.5f + 0.6f * (next() - 0.5f), 0.25f + 0.35f * next()});
        }

        for (int i = 0; i < 6; ++i)
            chips.push_back({2.0f * pi * next(), 0.03f + 0.05f * next(),
                             static_cast<float>(d.size) / 512.0f * (1.5f + 2.5f * next())});

        StoneLook look;
        look.seed = d.seed;
        look.scale = d.stoneScale;
        look.crackWidth = d.crackWidth;
        look.hairlines = 0.6f;
        // Rendered at full image size so that cap() can index the maps with raw pixel coordinates.
        // They must exist before shadeStone() runs, and are kept because cap() also reads the
        // crack and vein planes.
        stoneMaps = renderStoneMaps(d.size, d.size, look, 311.0f, 97.0f);

        StoneShading shading;
        shading.brightness = 0.14f;
        shading.relief = 0.8f;
        shading.lip = 0.12f;
        stone = shadeStone(stoneMaps, shading);
    }

    Rgba pixel(int ix, int iy) const
    {
        // Samples at pixel centres. With y pointing down, theta grows clockwise on screen.
        const float x = static_cast<float>(ix) + 0.5f, y = static_cast<float>(iy) + 0.5f;
        const float dx = x - centre, dy = y - centre;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float theta = std::atan2(dy, dx);

        // Back to front: contact shadow, spikes, ring, cap.
        const float fall = 1.0f - smoothStep(design.ringOuter - 10.0f, design.shadowRadius, r);
        Rgba out{0.0f, 0.0f, 0.0f, 0.5f * fall * fall};

        // A spike covers nothing more than a pixel inside its root, so this skips twelve calls for
        // inner pixels without clipping any.
        if (r > design.spikeRoot - 2.0f)
            for (int k = 0; k < 12; ++k)
                out = over(out, shadeSpike(design, dx, dy, r, k));

        const float outer = design.ringOuter - chipDepth(theta);
        // A one-pixel ramp centred on the edge: 0.5 where r equals outer, and 0 from half a pixel
        // beyond.
        const float ringCoverage = clamp01(outer - r + 0.5f);

        // The ring continues one pixel under the cap, so the cap's soft edge blends with metal and
        // not with the shadow or spikes behind.
        if (ringCoverage > 0.0f && r > design.ringInner - 1.0f)
        {
            auto c = ring(x, y, dx, dy, r, theta);
            c.a = ringCoverage;
            out = over(out, c);
        }

        const float capCoverage = clamp01(design.ringInner - r + 0.5f);

        if (capCoverage > 0.0f)
        {
            auto c = cap(ix, iy, dx, dy, r);
            c.a = capCoverage;
            out = over(out, c);
        }

        return out;
    }

private:
    float chipDepth(float theta) const noexcept
    {
        float depth = 0.0f;

        for (const auto& c : chips)
        {
            const float t = angleDistance(theta, c.angle) / c.span;
            // The notch is a parabola, deepest in the middle: a 3 px chip is 2.25 px deep at half
            // its span. Taking the maximum stops overlapping chips from adding up.
            if (std::abs(t) < 1.0f)
                depth = std::max(depth, c.depth * (1.0f - t * t));
        }

        return depth;
    }

    // Red inlay along the pointer, from the cap out into the top spike.
    float pointerInlay(float dx, float dy, float halfWidth) const noexcept
    {
        // y points down, so positive dy is the lower half, where the pointer does not reach.
        if (dy > 0.0f)
            return 0.0f;

        return clamp01(halfWidth - std::abs(dx) + 0.5f);
    }

    Rgba ring(float x, float y, float dx, float dy, float r, float theta) const
    {
        const float width = design.ringOuter - design.ringInner;
        // s runs from 0 at the cap to 1 at the nominal outer edge. pixel() only calls this near or
        // beyond ringInner, so r is never zero in the divisions below.
        const float s = (r - design.ringInner) / width;
        const float ux = dx / r, uy = dy / r;

        // Cross-section: inner bevel down into the cap, a gently domed top with one engraved
        // groove, a steep outer bevel.
        const float g = (s - 0.58f) / 0.035f;
        const float groove = std::exp(-g * g);
        // Positive tilt leans the normal outward. It runs from -2.15 at s = 0 to 2.95 at s = 1;
        // the groove term changes sign at s = 0.58, so its two walls face each other.
        float tilt = -1.5f * (1.0f - smoothStep(0.0f, 0.18f, s)) + 1.3f * (s - 0.5f) +
                     2.3f * smoothStep(0.84f, 1.0f, s) - 1.3f * g * groove;

        // Concentric brushing on the top, radial brushing on the bevels. Both are sampled on a
        // circle in noise space so there is no seam.
        const float cs = std::cos(theta), sn = std::sin(theta);
        const float concentric = gradientNoise(r * 1.05f + 3.0f * cs, 3.0f * sn, design.seed + 11U);
        const float coarse = gradientNoise(r * 0.3f + 2.0f * cs, 2.0f * sn, design.seed + 12U);
        const float radial = gradientNoise(cs * 70.0f, sn * 70.0f + r * 0.02f, design.seed + 13U);
        const float onTop = smoothStep(0.1f, 0.22f, s) * (1.0f - smoothStep(0.8f, 0.9f, s));
        const float brush = lerp(radial, 0.75f * concentric + 0.25f * coarse, onTop);
        tilt += 0.05f * brush;

        float nx = ux * tilt, ny = uy * tilt;

        for (const auto& d : dents)
        {
            const float ex = x - d.x, ey = y - d.y;
            const float ca = std::cos(d.angle), sa = std::sin(d.angle);
            // Rotates the offset into the dent's own axes and scales it, so the outline lies at e
            // = 1. The strength k falls to zero there, leaving no visible edge.
            const float a = (ex * ca + ey * sa) / d.length, b = (-ex * sa + ey * ca) / d.width;
            const float e = a * a + b * b;

            if (e < 1.0f)
            {
                // A dimple: its walls tilt toward its centre.
                const float k = d.depth * (1.0f - e);
                nx -= k * (ex / (d.length + d.width));
                ny -= k * (ey / (d.length + d.width));
            }
        }

        const Vec3 n = normalised({nx, ny, 1.0f});
        float m = metalShade(n, 0.45f);

        // Brushed metal throws a streak along the radius that points at the light.
        const float toLight = std::cos(theta + 0.75f * pi);
        // toLight is 1 at the upper left and -1 at the lower right. Without the clamps, the even
        // powers would light both ends of the diameter equally.
        m += onTop * (0.3f * std::pow(std::max(0.0f, toLight), 6.0f) * (1.0f + 0.6f * concentric) +
                      0.08f * std::pow(std::max(0.0f, -toLight), 14.0f));

        // Broad light on the upper left half of the ring, shade on the lower right.
        m *= 0.8f + 0.22f * toLight;
        m += 0.22f * onTop * std::pow(std::max(0.0f, toLight), 3.0f);

        m *= 1.0f + 0.09f * brush;
        m *= 0.9f + 0.1f * fbm(x / 40.0f, y / 40.0f, 3, design.seed + 14U);
        m *= 1.0f - 0.45f * groove;

        // Grime in the step down to the cap.
        m *= 0.55f + 0.45f * smoothStep(0.0f, 0.1f, s);

        Rgba c{std::min(1.0f, 0.93f * m), std::min(1.0f, 0.91f * m), std::min(1.0f, 0.89f * m), 1.0f};

        const float inlayHalf = 0.5f * design.pointerWidth;
        const float inlay = pointerInlay(dx, dy, inlayHalf);

        if (inlay > 0.0f)
        {
            const auto red = inlayColour(dx, inlayHalf);
            // Capping m keeps bright metal streaks from washing out the inlay; lit stays at or
            // below 1.1.
            const float lit = 0.8f + 0.3f * std::min(1.0f, m);
            c.r = lerp(c.r, std::min(1.0f, red.r * lit), inlay);
            c.g = lerp(c.g, red.g * lit, inlay);
            c.b = lerp(c.b, red.b * lit, inlay);
        }

        return c;
    }

    Rgba cap(int ix, int iy, float dx, float dy, float r) const
    {
        const auto& base = stone.at(ix, iy);
        const float ri = design.ringInner;

        // A slight dome, and the shadow the raised ring throws onto it from the top left.
        const Vec3 n = normalised({dx / ri * 0.3f, dy / ri * 0.3f, 1.0f});
        const auto l = keyLight();
        // Dividing by l.z makes a normal facing the viewer come out at exactly 1, so the dome only
        // shifts brightness around that level.
        const float light = 0.7f + 0.3f * dot(n, l) / l.z;
        // The straight-on view direction mirrored in the normal, for the highlight.
        const Vec3 refl{2.0f * n.z * n.x, 2.0f * n.z * n.y, 2.0f * n.z * n.z - 1.0f};
        const float sheen = 0.05f * std::pow(std::max(0.0f, dot(refl, l)), 8.0f);

        const float toLight = r > 0.0f ? (-dx - dy) / (r * 1.41421356f) : 0.0f;
        const float rim = std::exp(-(ri - r) / (0.07f * ri));
        // At the edge nearest the light this reaches 1 - 0.9 - 0.25 = -0.15, so its uses below are
        // clamped; at the opposite edge it is 0.55.
        const float shadow = 1.0f - rim * (0.55f + 0.35f * toLight) - 0.25f * smoothStep(0.6f * ri, ri, r);

        const float f = light * std::max(0.0f, shadow);
        Rgba c{base.r * f + sheen, base.g * f + sheen, base.b * f + sheen, 1.0f};

        // Thin veins: the crack cores glow, with only a trace of halo.
        const float crack = stoneMaps.crack.at(ix, iy);
        // Only the part of the halo that exceeds the crack counts, so the core is not added twice.
        const float vein =
            std::min(1.0f, 0.95f * crack + 0.3f * std::max(0.0f, stoneMaps.vein.at(ix, iy) - crack));
        // The floor of 0.35 keeps veins glowing inside the ring's shadow.
        c.r += design.veinStrength * vein * std::max(0.35f, shadow);
        c.g += 0.025f * vein;
        c.b += 0.02f * vein;

        const float inlayHalf = 0.5f * design.pointerWidth;
        // Fades the inlay in between 24% and 30% of the cap radius, leaving the middle as bare
        // stone.
        const float inlay = pointerInlay(dx, dy, inlayHalf) * smoothStep(0.24f * ri, 0.3f * ri, r);

        if (inlay > 0.0f)
        {
            const auto red = inlayColour(dx, inlayHalf);
            const float lit = 0.75f + 0.25f * std::max(0.0f, shadow);
            c.r = lerp(c.r, red.r * lit, inlay);
            c.g = lerp(c.g, red.g * lit, inlay);
            c.b = lerp(c.b, red.b * lit, inlay);
        }

        c.r = std::min(1.0f, c.r);
        return c;
    }

    // Held by value, so the knob does not depend on the caller's Design staying alive.
    Design design;
    float centre;
    std::vector<Dent> dents;
    std::vector<Chip> chips;
    StoneMaps stoneMaps;
    Canvas stone;
};
} // namespace

juce::Image makeKnob(bool small)
{
    const auto design = designFor(small);
    // All the costly stone rendering happens here, once, before the pixel loop.
    const Knob knob(design);
    Canvas canvas(design.size, design.size);

    for (int y = 0; y < design.size; ++y)
        for (int x = 0; x < design.size; ++x)
            canvas.at(x, y) = knob.pixel(x, y);

    return toImage(canvas, true, small ? 31U : 32U);
}

} // namespace vesk::tools
