/*
 * Ray-traces a torch-lit hall with a wet floor and returns it as a finished image. renderScene
 * fills a set of float planes with direct light, floor reflections, wetness and depth;
 * addTorchLight and addFarGlow then add glows to them, reading the wetness and depth, so the trace
 * must come first. makeCorridor blurs the reflections, adds them to the direct light, darkens the
 * edges and tone-maps the sum. Until that last step the light has no upper limit, so the glows can
 * simply be added up.
 */
#include "Art.h"
#include "CorridorScene.h"
#include "Raster.h"

namespace vesk::tools
{

namespace
{
using namespace hall;

constexpr int width = 1306, height = 334;
constexpr int samples = 2; // per axis
// In pixels: something one unit wide at depth z covers 270 / z pixels.
constexpr float focal = 270.0f;
constexpr float vanishX = 0.62f * width, vanishY = 0.46f * height;

// project divides by p.z and uses p.x as they are, which is right only while the eye stays at x =
// 0 and z = 0.
const Vec3 eye{0.0f, cameraHeight, 0.0f};

// Pixel rows grow downward and the world's y grows upward, hence the minus. The vanishing point
// itself gives the ray straight ahead, (0, 0, 1).
Vec3 rayThrough(float px, float py) noexcept
{
    return normalised({(px - vanishX) / focal, -(py - vanishY) / focal, 1.0f});
}

struct Layers
{
    Plane r, g, b;    // direct light
    Plane rr, rg, rb; // floor reflection, blurred before it is added
    Plane wet;        // how much the floor mirrors at each pixel
    Plane depth;      // distance to what the pixel shows, so glows sit behind nearer stone
};

void renderScene(Layers& out)
{
    const float step = 1.0f / samples, weight = 1.0f / (samples * samples);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            Colour direct, mirrored;
            float wet = 0.0f, depth = 0.0f;

            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i)
                {
                    const auto d = rayThrough(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) * step,
                                              static_cast<float>(y) + (static_cast<float>(j) + 0.5f) * step);
                    const auto hit = trace({eye, d}, true);
                    // The width one pixel covers on the surface, wider at a slant: 27 units away
                    // it is 0.1 head on. The 0.15 limit stops it growing past about 6.7 times that
                    // at grazing angles.
                    const float footprint =
                        hit.distance / focal / std::max(0.15f, std::abs(dot(d, hit.normal)));
                    auto c = applyFog(shade(hit, footprint), hit.distance, d);
                    // Capped so that one very long ray cannot swamp the average of the pixel's
                    // four samples.
                    depth += std::min(hit.distance, endDistance + 10.0f) * weight;

                    if (hit.surface == Surface::floor)
                    {
                        // The floor is level, so a mirrored ray differs only in the sign of y.
                        const Vec3 rd{d.x, -d.y, d.z};
                        const auto bounce = trace({hit.position, rd}, false);
                        // Fog and footprint use the whole path from the eye, as if the reflected
                        // scene lay that far beyond the floor.
                        const float total = hit.distance + bounce.distance;
                        const auto seen = applyFog(shade(bounce, total / focal), total, rd);
                        const float k = floorReflectance(hit.position, d);
                        // With k = 0.4 the floor keeps 60% of its own colour and gains 30% of the
                        // reflected one; the rest is lost. wet gathers the same k, for the glows
                        // added later.
                        mirrored = mirrored + seen * (0.75f * k * weight);
                        c = c * (1.0f - k);
                        wet += k * weight;
                    }

                    direct = direct + c * weight;
                }

            out.r.at(x, y) = direct.r;
            out.g.at(x, y) = direct.g;
            out.b.at(x, y) = direct.b;
            out.rr.at(x, y) = mirrored.r;
            out.rg.at(x, y) = mirrored.g;
            out.rb.at(x, y) = mirrored.b;
            out.wet.at(x, y) = wet;
            out.depth.at(x, y) = depth;
        }
}

struct Projected
{
    float x, y, scale, visibility, distance;
};

// Needs a point in front of the eye, with z above 0. The scale it returns is pixels per unit at
// that depth.
Projected project(const Vec3& p)
{
    const float z = p.z;
    const Vec3 toward{p.x - eye.x, p.y - eye.y, p.z - eye.z};
    const float distance = std::sqrt(dot(toward, toward));
    const auto hit = trace({eye, normalised(toward)}, false);
    // A hit more than 0.35 short of the point counts as blocked: for a point 10 units away, 9.7
    // passes and 9.5 does not. Blocked lights are dimmed to 0.3, not removed.
    const float visible = hit.distance > distance - 0.35f ? 1.0f : 0.3f;
    return {vanishX + focal * p.x / z, vanishY - focal * (p.y - eye.y) / z, focal / z,
            visible * std::exp(-0.03f * distance), distance};
}

// Torches as flames with wide soft glows, and their smeared images in the wet floor.
void addTorchLight(Layers& l)
{
    const Colour glow{1.0f, 0.09f, 0.04f};

    for (const auto& t : torches())
    {
        const auto p = project(t.position);
        auto m = t.position;
        // Flipping y gives the torch's image below a floor at height 0. x and z stay, so both
        // project to the same column and scale, and one loop over x serves both.
        m.y = -m.y;
        const auto q = project(m);

        const float rc = 0.055f * p.scale, rg = 0.45f * p.scale;
        // Four glow radii out, the Gaussian part has fallen to exp(-16), so the loop can stop
        // there.
        const int reach = static_cast<int>(std::ceil(4.0f * rg)) + 2;

        for (int y = std::max(0, static_cast<int>(p.y) - reach);
             y < std::min(height, static_cast<int>(q.y) + 3 * reach); ++y)
            for (int x = std::max(0, static_cast<int>(p.x) - reach);
                 x < std::min(width, static_cast<int>(p.x) + reach); ++x)
            {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;

                // A flame: a tongue narrowing upward, white-yellow at the heart, red at the rim.
                const float dx = (fx - p.x) / rc, dy = (fy - p.y) / rc;
                // dy is negative above the flame's centre. At dy = -2 the width is 0.44 of the
                // full one; the 0.2 limit keeps the divisor above zero higher up.
                const float narrow = dy < 0.0f ? std::max(0.2f, 1.0f + 0.28f * dy) : 1.0f;
                const float heat =
                    std::exp(-((dx / narrow) * (dx / narrow) + (dy < 0.0f ? dy * dy / 5.0f : dy * dy)));
                const float k = heat * p.visibility;
                const float d2 = (fx - p.x) * (fx - p.x) + (fy - p.y) * (fy - p.y);
                // Fades the glow out where the pixel shows something nearer than the torch: full
                // up to 0.3 units nearer, gone at 2.
                const float behind = smoothStep(p.distance - 2.0f, p.distance - 0.3f, l.depth.at(x, y));
                const float soft =
                    behind * p.visibility *
                    (0.3f * std::exp(-d2 / (rg * rg)) + 0.006f / (1.0f + d2 / (2.0f * rg * rg)));

                // The mirror image: stretched down the floor, only where the floor is wet.
                const float mx = (fx - q.x) / (0.9f * rg), my = (fy - q.y) / (2.6f * rg);
                const float mirror = l.wet.at(x, y) * q.visibility *
                                     (0.2f * std::exp(-(mx * mx + my * my)) +
                                      0.5f * std::exp(-(mx * mx * 30.0f + my * my * 3.0f)));

                // The iron cup under the flame, dark against the lit wall.
                const float cup =
                    (dy > 0.8f && dy < 2.6f && std::abs(dx) < 0.9f - 0.2f * (dy - 0.8f)) ? 0.15f : 1.0f;
                // Drawn before the light is added, so the flame and glow are not darkened with it.
                // Torches whose flame radius is 1.5 pixels or less, from about 10 units away, get
                // no cup.
                if (rc > 1.5f && cup < 1.0f)
                {
                    l.r.at(x, y) *= cup;
                    l.g.at(x, y) *= cup;
                    l.b.at(x, y) *= cup;
                }

                // Green and blue lean on higher powers of k, so they die away faster than red: k =
                // 1 gives 2.4, 1.61 and 1.06, but k = 0.5 gives 1.2, 0.31 and 0.11.
                l.r.at(x, y) += 2.4f * k + glow.r * soft;
                l.g.at(x, y) += 2.4f * (0.12f * k + 0.55f * k * k * k) + glow.g * soft;
                l.b.at(x, y) += 2.4f * (0.04f * k + 0.4f * k * k * k * k) + glow.b * soft;
                l.rr.at(x, y) += glow.r * mirror;
                l.rg.at(x, y) += glow.g * mirror;
                l.rb.at(x, y) += glow.b * mirror;
            }
    }
}

// Bloom around the doorway at the far end, where the red light pours in.
void addFarGlow(Layers& l)
{
    const Vec3 door{0.0f, 1.4f, endDistance};
    const float cx = vanishX + focal * door.x / door.z, cy = vanishY - focal * (door.y - eye.y) / door.z;
    // The door's height with its sign flipped, as for the torches, gives the row of its
    // reflection.
    const float my = vanishY - focal * (-door.y - eye.y) / door.z;
    const float radius = 0.1f * height;

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / radius,
                        dy = (static_cast<float>(y) + 0.5f - cy) / (0.8f * radius);
            const float d2 = dx * dx + dy * dy;
            // The depth factor keeps the bloom off stone nearer than 10 units and lets it reach
            // full strength at 60.
            const float k = (0.5f * std::exp(-d2) + 0.04f / (1.0f + 0.1f * d2)) *
                            smoothStep(10.0f, 60.0f, l.depth.at(x, y));
            l.r.at(x, y) += k;
            l.g.at(x, y) += 0.07f * k;
            l.b.at(x, y) += 0.035f * k;

            // Its image in the wet floor, drawn out toward the viewer.
            const float ry = (static_cast<float>(y) + 0.5f - my) / (2.5f * radius);
            const float m = 0.35f * l.wet.at(x, y) * std::exp(-(dx * dx * 1.6f + ry * ry));
            l.rr.at(x, y) += m;
            l.rg.at(x, y) += 0.07f * m;
            l.rb.at(x, y) += 0.035f * m;
        }
}

// Squeezes light of any strength into 0 to 1, then applies display gamma: 0 stays 0 and 1 becomes
// about 0.89. Negative input counts as 0, since pow cannot take a negative base here.
float toneMap(float v) noexcept
{
    return std::pow(1.0f - std::exp(-1.5f * std::max(0.0f, v)), 1.0f / 2.2f);
}
} // namespace

juce::Image makeCorridor()
{
    Layers l{Plane(width, height), Plane(width, height), Plane(width, height), Plane(width, height),
             Plane(width, height), Plane(width, height), Plane(width, height), Plane(width, height)};

    renderScene(l);
    addTorchLight(l);
    addFarGlow(l);

    // A wet floor is no mirror: soften what it shows.
    gaussianBlur(l.rr, 1.6f);
    gaussianBlur(l.rg, 1.6f);
    gaussianBlur(l.rb, 1.6f);

    Canvas canvas(width, height);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float u = (static_cast<float>(x) - vanishX) / width,
                        v = (static_cast<float>(y) - vanishY) / height;
            // Centred on the vanishing point, not the image. At the left edge on that row u is
            // -0.62, which leaves about 62% of the light; the min stops it falling below 55%.
            const float vignette = 1.0f - 0.45f * std::min(1.0f, u * u * 2.2f + v * v * 1.2f);
            canvas.at(x, y) = {toneMap((l.r.at(x, y) + l.rr.at(x, y)) * vignette),
                               toneMap((l.g.at(x, y) + l.rg.at(x, y)) * vignette),
                               toneMap((l.b.at(x, y) + l.rb.at(x, y)) * vignette), 1.0f};
        }

    return toImage(canvas, false, 51U);
}

} // namespace vesk::tools
