#pragma once

// Hash-based noise. Everything is a pure function of coordinates and seed, so every run gives the
// same picture and no table has to be shared between the generators.

#include <cmath>
#include <cstdint>

namespace vesk::tools
{

inline uint32_t hashU32(uint32_t x) noexcept
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline uint32_t hashCell(int x, int y, uint32_t seed) noexcept
{
    return hashU32(static_cast<uint32_t>(x) * 0x9e3779b1U ^
                   hashU32(static_cast<uint32_t>(y) + seed * 0x85ebca77U));
}

// Uniform in [0, 1).
inline float unitFloat(uint32_t h) noexcept
{
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

inline float cellRandom(int x, int y, uint32_t seed) noexcept
{
    return unitFloat(hashCell(x, y, seed));
}

inline float clamp01(float v) noexcept
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float lerp(float a, float b, float t) noexcept
{
    return a + (b - a) * t;
}

inline float smoothStep(float e0, float e1, float v) noexcept
{
    const auto t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Perlin-style gradient noise, roughly in [-1, 1].
float gradientNoise(float x, float y, uint32_t seed) noexcept;

// Sum of octaves. Each octave is rotated and shifted so the lattice never lines up with itself.
float fbm(float x, float y, int octaves, uint32_t seed, float gain = 0.5f) noexcept;

// Sharp ridges where the noise crosses zero: 1 on the ridge, falling off beside it.
float ridged(float x, float y, int octaves, uint32_t seed) noexcept;

// Distance to the nearest edge of a jittered Voronoi diagram (in cell units), and the two cells
// that edge separates.
struct VoronoiEdge
{
    float distance = 0.0f;
    uint32_t cellA = 0, cellB = 0;
};

VoronoiEdge voronoiEdge(float x, float y, uint32_t seed, float jitter = 0.85f) noexcept;

// Triangular dither in [-1, 1), a fixed pattern per pixel.
inline float dither(int x, int y, uint32_t seed) noexcept
{
    const auto h = hashCell(x, y, seed);
    return unitFloat(h) + unitFloat(hashU32(h)) - 1.0f;
}

} // namespace vesk::tools
