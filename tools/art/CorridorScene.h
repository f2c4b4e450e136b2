#pragma once

// The stone hall behind the echo display: a corridor of dark blocks under a barrel vault with
// transverse arches, torches along both walls and a red glow beyond a doorway at the far end.
// Units are metres, y up, the camera looks down +z.

#include "Metal.h"

#include <vector>

namespace vesk::tools::hall
{

struct Colour
{
    float r = 0.0f, g = 0.0f, b = 0.0f;

    Colour operator+(Colour o) const noexcept { return {r + o.r, g + o.g, b + o.b}; }
    Colour operator*(float k) const noexcept { return {r * k, g * k, b * k}; }
    Colour operator*(Colour o) const noexcept { return {r * o.r, g * o.g, b * o.b}; }
};

struct Ray
{
    Vec3 origin, direction;
};

constexpr float halfWidth = 3.0f;    // wall to centre line
constexpr float springHeight = 3.1f; // where the vault starts
constexpr float archSpacing = 3.4f;
constexpr float archDepth = 0.45f; // how far the arches stand out of the wall
constexpr float archThickness = 0.6f;
constexpr float endDistance = 66.0f;
constexpr float doorHalfWidth = 1.5f, doorSpring = 2.4f;
constexpr float cameraHeight = 1.65f;

struct Torch
{
    Vec3 position;
    float strength;
};

const std::vector<Torch>& torches();

enum class Surface
{
    none,
    wall,
    vault,
    archFace,
    archInner,
    floor,
    endWall,
    doorway
};

struct Hit
{
    Surface surface = Surface::none;
    float distance = 0.0f;
    Vec3 position, normal;
};

Hit trace(const Ray& ray, bool includeFloor);

// Light leaving the hit point toward the viewer, before fog. footprint is the size of a pixel
// at that distance, used to fade detail that would only alias.
Colour shade(const Hit& hit, float footprint);

// Reflectivity of the floor at a point (wet patches shine more), for a ray arriving with the
// given direction.
float floorReflectance(const Vec3& position, const Vec3& direction);

Colour applyFog(Colour c, float distance, const Vec3& direction);

} // namespace vesk::tools::hall
