#include "CorridorScene.h"

namespace vesk::tools::hall
{

namespace
{
constexpr float pi = 3.14159265f;
const Colour flame{1.0f, 0.17f, 0.06f};
const Colour doorGlow{1.0f, 0.1f, 0.045f};

struct Block
{
    float stone;        // 1 on a block face, 0 in a joint
    float tiltU, tiltV; // rounded block edges
    uint32_t id;
};

// Coursed blockwork on a surface parameterised by (u, v) in metres.
Block blocks(float u, float v, float bw, float bh, float joint, float footprint, uint32_t seed) noexcept
{
    const float rowF = std::floor(v / bh);
    const int row = static_cast<int>(rowF);
    const float shift = (row & 1) * 0.5f + 0.3f * (cellRandom(row, 7, seed) - 0.5f);
    const float uu = u / bw + shift;
    const float colF = std::floor(uu);

    const float fu = (uu - colF) * bw, fv = v - rowF * bh;
    const float eu = std::min(fu, bw - fu), ev = std::min(fv, bh - fv);
    const float e = std::min(eu, ev);

    const float aa = std::max(footprint, 0.004f);
    const float halfJoint =
        0.5f * joint * (0.6f + 0.8f * clamp01(0.5f + gradientNoise(u * 3.0f, v * 3.0f, seed + 5U)));
    float stone = smoothStep(halfJoint - aa, halfJoint + aa, e);
    const float round = 1.0f - smoothStep(halfJoint, halfJoint + 0.035f, e);
    // Rough hewn faces: the rounding at the edges plus a coarse chisel texture.
    const float rough = 0.45f * (1.0f - smoothStep(0.01f, 0.05f, footprint));
    float tu = (eu < ev ? (fu < 0.5f * bw ? -round : round) : 0.0f) +
               rough * gradientNoise(u * 5.0f, v * 5.0f, seed + 6U);
    float tv = (eu < ev ? 0.0f : (fv < 0.5f * bh ? -round : round)) +
               rough * gradientNoise(u * 5.0f + 9.1f, v * 5.0f, seed + 7U);

    // Far away the joints are finer than a pixel: fade to their average instead of aliasing.
    const float detail = 1.0f - smoothStep(0.25f * joint, 1.5f * joint, footprint);
    stone = lerp(0.82f, stone, detail);
    tu *= detail;
    tv *= detail;

    return {stone, tu, tv, hashCell(static_cast<int>(colF), row, seed)};
}

Colour stoneAlbedo(const Block& b, float u, float v, float footprint, uint32_t seed) noexcept
{
    const float detail = 1.0f - smoothStep(0.02f, 0.12f, footprint);
    const float grain = 1.0f + 0.4f * detail * fbm(u * 2.6f, v * 2.6f, 3, seed) +
                        0.25f * detail * gradientNoise(u * 11.0f, v * 11.0f, seed + 1U);
    const float tone =
        (0.5f + 0.9f * unitFloat(b.id)) *
        (0.75f + 0.5f * clamp01(0.5f + fbm(u * 0.35f, v * 0.5f, 3, seed + 2U))); // soot and damp stains
    const float k = 0.13f * tone * grain;
    const Colour face{k * 1.0f, k * 0.93f, k * 0.88f};
    const Colour joint{0.025f, 0.022f, 0.02f};
    return joint * (1.0f - b.stone) + face * b.stone;
}

Colour lightAt(const Vec3& p, const Vec3& n)
{
    Colour sum{0.006f, 0.0062f, 0.0085f}; // a trace of cold ambient

    const float bay = std::floor(p.z / archSpacing);

    for (const auto& t : torches())
    {
        const Vec3 l{t.position.x - p.x, t.position.y - p.y, t.position.z - p.z};
        const float d2 = dot(l, l);

        if (d2 > 400.0f)
            continue;

        const float ndl = dot(n, l) / std::sqrt(d2);
        if (ndl <= 0.0f)
            continue;

        // The piers between bays hide a torch from the wall behind them on its own side, so
        // each bay gets its own pool of light.
        const float bays = std::abs(bay - std::floor(t.position.z / archSpacing));
        const bool sameSide =
            p.x * t.position.x > 0.0f && std::abs(p.x) > halfWidth - archDepth - 0.05f && p.y < springHeight;
        const float blocked = std::pow(sameSide ? 0.12f : 0.45f, bays);

        sum = sum + flame * (0.5f * t.strength * blocked * ndl / (d2 + 0.3f));
    }

    // The far doorway lights the end of the hall.
    const Vec3 l{-p.x, 1.6f - p.y, endDistance - p.z};
    const float d2 = dot(l, l);
    const float wrap = 0.5f + 0.5f * dot(n, l) / std::sqrt(d2);
    sum = sum + doorGlow * (14.0f * wrap / (d2 + 20.0f));

    return sum;
}

Vec3 tilted(Vec3 n, Vec3 tu, Vec3 tv, float du, float dv, float k) noexcept
{
    return normalised({n.x + k * (tu.x * du + tv.x * dv), n.y + k * (tu.y * du + tv.y * dv),
                       n.z + k * (tu.z * du + tv.z * dv)});
}
} // namespace

Colour shade(const Hit& hit, float footprint)
{
    const auto& p = hit.position;
    Vec3 n = hit.normal;
    Block b{1.0f, 0.0f, 0.0f, 0};
    float u = 0.0f, v = 0.0f;
    uint32_t seed = 1;

    switch (hit.surface)
    {
    case Surface::none:
        return {};

    case Surface::doorway:
    {
        // Haze beyond the door: brightest low and in the middle.
        const float fx = p.x / doorHalfWidth, fy = p.y / (doorSpring + doorHalfWidth);
        const float k = 3.5f * std::exp(-1.6f * fx * fx) * (1.15f - 0.55f * fy);
        return doorGlow * k + Colour{0.35f, 0.12f, 0.06f} * std::exp(-6.0f * (fx * fx + fy * fy));
    }

    case Surface::wall:
    case Surface::archInner:
        u = p.z;
        v = p.y;
        seed = 11;
        b = blocks(u, v, 0.95f, 0.43f, 0.03f, footprint, seed);
        n = tilted(n, {0, 0, 1}, {0, 1, 0}, b.tiltU, b.tiltV, 0.5f);
        break;

    case Surface::vault:
    {
        const float phi = std::atan2(p.y - springHeight, std::abs(p.x));
        u = p.z;
        v = springHeight + phi * halfWidth;
        seed = 12;
        b = blocks(u, v, 0.95f, 0.43f, 0.03f, footprint, seed);
        const Vec3 tv{(p.x < 0.0f ? 1.0f : -1.0f) * std::sin(phi), std::cos(phi), 0.0f};
        n = tilted(n, {0, 0, 1}, tv, b.tiltU, b.tiltV, 0.5f);
        break;
    }

    case Surface::archFace:
    {
        // Voussoirs: radial joints in the arch, level courses down the piers.
        seed = 13;
        const float dy = p.y - springHeight;
        const float radial = std::sqrt(p.x * p.x + std::max(0.0f, dy) * std::max(0.0f, dy));

        if (dy > 0.0f)
        {
            const float phi = std::atan2(dy, p.x);
            u = radial;
            v = phi * (halfWidth / pi * 3.2f) + 40.0f;
        }
        else
        {
            u = std::abs(p.x);
            v = p.y;
        }

        b = blocks(v, u, 0.55f, 4.0f, 0.035f, footprint, seed + static_cast<uint32_t>(std::floor(p.z)));
        n = tilted(n, {1, 0, 0}, {0, 1, 0}, 0.3f * b.tiltV, 0.3f * b.tiltU, 0.5f);
        break;
    }

    case Surface::floor:
        u = p.x;
        v = p.z;
        seed = 14;
        b = blocks(u, v, 1.5f, 1.5f, 0.05f, footprint, seed);
        break;

    case Surface::endWall:
        u = p.x;
        v = p.y;
        seed = 15;
        b = blocks(u, v, 0.95f, 0.43f, 0.03f, footprint, seed);
        break;
    }

    auto albedo = stoneAlbedo(b, u, v, footprint, seed);

    if (hit.surface == Surface::floor)
        albedo = albedo * 0.45f;

    // Soot and damp toward the floor.
    albedo = albedo * (0.65f + 0.35f * smoothStep(0.0f, 1.4f, p.y));

    return albedo * lightAt(p, n);
}

float floorReflectance(const Vec3& position, const Vec3& direction)
{
    const float cosine = std::abs(direction.y);
    const float fresnel = 0.04f + 0.96f * std::pow(1.0f - cosine, 5.0f);
    const float wet = smoothStep(-0.35f, 0.35f, fbm(position.x * 0.45f, position.z * 0.3f, 3, 99U));
    return std::min(0.9f, (0.25f + 0.75f * wet) * (0.18f + 0.82f * fresnel));
}

Colour applyFog(Colour c, float distance, const Vec3& direction)
{
    const float transmit = std::exp(-0.03f * distance);
    // The haze picks up the red of the far end more the closer one looks at it.
    const float toEnd = std::pow(std::max(0.0f, direction.z), 40.0f);
    const Colour haze = Colour{0.004f, 0.0013f, 0.0012f} + doorGlow * (0.09f * toEnd);
    return c * transmit + haze * (1.0f - transmit);
}

} // namespace vesk::tools::hall
