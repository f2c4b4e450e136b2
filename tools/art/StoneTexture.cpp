#include "StoneTexture.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace vesk::tools
{

namespace
{
struct StoneSample
{
    float height, crack, vein, tone;
};

uint32_t edgeHash(const VoronoiEdge& e, uint32_t salt) noexcept
{
    // The same pair of cells gives the same crack whichever side of it we stand on.
    return hashU32(std::min(e.cellA, e.cellB) * 0x2c1b3c6dU ^ hashU32(std::max(e.cellA, e.cellB) + salt));
}

struct CrackHit
{
    float coverage, groove, halo;
};

CrackHit crackProfile(float distance, float width, float haloRadius) noexcept
{
    const float half = 0.5f * width;
    const float fade = smoothStep(0.15f, 0.9f, width); // thin cracks fade out instead of aliasing
    const float halo = 1.0f - smoothStep(0.0f, haloRadius, distance - half);
    return {clamp01(half - distance + 0.5f) * fade, smoothStep(half + 1.6f, 0.0f, distance) * fade,
            halo * halo * fade};
}

StoneSample sampleStone(float x, float y, const StoneLook& look) noexcept
{
    const float inv = 1.0f / look.scale;
    const float px = x * inv, py = y * inv;
    const auto s = look.seed * 7919U;

    // Domain warp: keeps the Voronoi borders from reading as straight polygon edges.
    // A broad bend plus a short jagged one, as real fractures wander.
    const float wx =
        34.0f * fbm(px / 170.0f, py / 170.0f, 3, s + 1U) + 5.0f * fbm(px / 26.0f, py / 26.0f, 3, s + 18U);
    const float wy = 34.0f * fbm(px / 170.0f + 41.3f, py / 170.0f + 17.9f, 3, s + 2U) +
                     5.0f * fbm(px / 26.0f + 3.1f, py / 26.0f - 8.2f, 3, s + 19U);
    const float qx = px + wx, qy = py + wy;

    // Main cracks: borders of large slabs, always present, width wandering along them.
    constexpr float mainCell = 220.0f;
    const auto e1 = voronoiEdge(qx / mainCell, qy / mainCell, s + 3U, 1.0f);
    const float w1 = look.crackWidth *
                     (0.8f + 2.6f * clamp01(0.5f + 0.9f * fbm(px / 70.0f, py / 70.0f, 2, s + 4U))) *
                     (0.65f + 0.7f * unitFloat(edgeHash(e1, 1U)));
    const auto c1 = crackProfile(e1.distance * mainCell * look.scale, w1, 18.0f * look.crackWidth);

    // Secondary cracks: a finer network, only some borders, ending softly.
    constexpr float minorCell = 85.0f;
    const float qx2 = px + 1.7f * wx + 9.0f * fbm(px / 40.0f, py / 40.0f, 2, s + 5U);
    const float qy2 = py + 1.7f * wy + 9.0f * fbm(px / 40.0f + 7.7f, py / 40.0f, 2, s + 6U);
    const auto e2 = voronoiEdge(qx2 / minorCell, qy2 / minorCell, s + 7U);
    const float present = unitFloat(edgeHash(e2, 2U)) < 0.72f ? 1.0f : 0.0f;
    const float w2 = look.crackWidth * present *
                     (1.5f * smoothStep(-0.25f, 0.45f, fbm(px / 90.0f, py / 90.0f, 3, s + 8U)));
    const auto c2 = crackProfile(e2.distance * minorCell * look.scale, w2, 8.0f * look.crackWidth);

    // Hairlines: zero crossings of warped noise, faint and only in places.
    const float n = gradientNoise(qx2 / 60.0f, qy2 / 60.0f, s + 9U);
    const float hairMask = smoothStep(0.1f, 0.5f, fbm(px / 120.0f, py / 120.0f, 2, s + 10U));
    const float hair = look.hairlines * hairMask * (1.0f - smoothStep(0.0f, 0.014f, std::abs(n)));

    const float crack = std::max({c1.coverage, 0.85f * c2.coverage, 0.35f * hair});
    const float groove = std::max({c1.groove, 0.8f * c2.groove, 0.3f * hair});

    // Veins glow unevenly along their length, like embers under ash.
    const float heat = 0.6f + 0.4f * smoothStep(-0.45f, 0.45f, fbm(px / 260.0f, py / 260.0f, 3, s + 11U));
    const float vein =
        heat * std::max({c1.coverage + 0.8f * c1.halo, 0.85f * c2.coverage + 0.55f * c2.halo, 0.18f * hair});

    const float height = 20.0f * fbm(px / 260.0f, py / 260.0f, 3, s + 12U) +
                         2.6f * fbm(px / 38.0f, py / 38.0f, 4, s + 13U) +
                         0.22f * gradientNoise(px / 3.5f, py / 3.5f, s + 14U) - 1.7f * groove;

    // Each slab a slightly different stone, with soft mottling over everything.
    const float slab = 0.9f + 0.2f * unitFloat(e1.cellA);
    const float mottle = 1.0f + 0.3f * fbm(px / 480.0f, py / 480.0f, 3, s + 15U) +
                         0.14f * fbm(px / 110.0f, py / 110.0f, 3, s + 22U) +
                         0.12f * fbm(px / 22.0f, py / 22.0f, 3, s + 16U);
    const float pits = 1.0f - 0.35f * smoothStep(0.45f, 0.75f, fbm(px / 9.0f, py / 9.0f, 2, s + 17U));
    const float grain = 1.0f + 0.16f * gradientNoise(px / 1.7f, py / 1.7f, s + 20U) +
                        0.5f * smoothStep(0.72f, 0.95f, gradientNoise(px / 2.2f, py / 2.2f, s + 21U));

    return {height, crack, std::min(1.0f, vein), slab * mottle * pits * grain};
}
} // namespace

StoneMaps renderStoneMaps(int width, int height, const StoneLook& look, float originX, float originY)
{
    StoneMaps maps{Plane(width, height), Plane(width, height), Plane(width, height), Plane(width, height)};

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto s = sampleStone(originX + static_cast<float>(x) + 0.5f,
                                       originY + static_cast<float>(y) + 0.5f, look);
            maps.height.at(x, y) = s.height;
            maps.crack.at(x, y) = s.crack;
            maps.vein.at(x, y) = s.vein;
            maps.tone.at(x, y) = s.tone;
        }

    return maps;
}

Canvas shadeStone(const StoneMaps& maps, const StoneShading& shading)
{
    const int w = maps.height.width, h = maps.height.height;
    Canvas out(w, h);

    // Cracks also darken the stone just beside them: dust and shadow collect there.
    Plane occlusion = maps.crack;
    gaussianBlur(occlusion, 2.5f);

    const float lx = -0.58f, ly = -0.58f, lz = 0.57f; // from the top left

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx =
                0.5f * (maps.height.clamped(x + 1, y) - maps.height.clamped(x - 1, y)) * shading.relief;
            const float dy =
                0.5f * (maps.height.clamped(x, y + 1) - maps.height.clamped(x, y - 1)) * shading.relief;
            const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            const float lambert = std::max(0.0f, (-dx * lx - dy * ly + lz) / len) / lz;
            const float light = 0.38f + 0.62f * lambert;

            const float crack = maps.crack.at(x, y);
            const float lip = std::max(0.0f, maps.crack.clamped(x - 1, y - 1) - crack);
            const float ao = 1.0f - 0.45f * std::min(1.0f, occlusion.at(x, y) * 1.6f);

            const float v = shading.brightness * maps.tone.at(x, y) * light * ao *
                                (1.0f - shading.crackDarkening * crack) +
                            shading.lip * lip;

            out.at(x, y) = {v * shading.tintR, v * shading.tintG, v * shading.tintB, 1.0f};
        }

    return out;
}

} // namespace vesk::tools
