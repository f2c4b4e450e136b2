#pragma once

// Shading of polished and worn metal, shared by the knobs and the logo. Screen coordinates:
// x to the right, y down, z toward the viewer. The light comes from the top left.

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace vesk::tools
{

struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 1.0f;
};

inline Vec3 normalised(Vec3 v) noexcept
{
    const auto len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / len, v.y / len, v.z / len};
}

inline float dot(Vec3 a, Vec3 b) noexcept
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec3 keyLight() noexcept
{
    return normalised({-0.62f, -0.62f, 0.48f});
}

// Brightness of metal with normal n. A broad soft box from the top left, a dark floor to the lower
// right and a thin dark horizon between them: the usual cues that make a surface read as metal.
// roughness 0 is polished, 1 is dull.
inline float metalShade(Vec3 n, float roughness) noexcept
{
    const auto l = keyLight();

    // Reflected view ray.
    const Vec3 r{2.0f * n.z * n.x, 2.0f * n.z * n.y, 2.0f * n.z * n.z - 1.0f};
    const float t = dot(r, l);

    const float sharp = 1.0f - roughness;
    const float sky = smoothStep(-0.55f, 0.85f, t);
    const float horizon = std::exp(-((t + 0.05f) * (t + 0.05f)) / 0.006f);
    const float hotspot = std::pow(std::max(0.0f, t), 10.0f + 30.0f * sharp);
    const float diffuse = std::max(0.0f, dot(n, l));

    return 0.07f + 0.62f * sky - 0.16f * sharp * horizon + (0.55f + 0.6f * sharp) * hotspot +
           0.22f * roughness * diffuse;
}

} // namespace vesk::tools
