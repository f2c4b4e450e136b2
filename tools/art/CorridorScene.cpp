/*
 * Finds where a ray first meets an idealised corridor, using closed-form intersections instead of
 * a mesh. trace() starts with the nearest of the side walls, vault, optional floor and end wall,
 * then walks the arches in order of z and returns early if one is closer. Both the hall and the
 * arch openings go through the same cross-section test, with a different half-width. torches()
 * supplies the fixed light positions.
 */
#include "CorridorScene.h"

#include <limits>

namespace vesk::tools::hall
{

namespace
{
// The largest finite float stands for "no hit", so the strict comparisons in trace() reject it.
constexpr float infinity = std::numeric_limits<float>::max();

Vec3 at(const Ray& r, float t) noexcept
{
    return {r.origin.x + r.direction.x * t, r.origin.y + r.direction.y * t, r.origin.z + r.direction.z * t};
}

// Where a ray from inside leaves a cross-section of walls and vault (the floor is separate).
float sectionExit(const Ray& r, float hw, Vec3& normal, Surface& kind) noexcept
{
    const auto& o = r.origin;
    const auto& d = r.direction;

    if (std::abs(d.x) > 1.0e-7f)
    {
        const float t = ((d.x > 0.0f ? hw : -hw) - o.x) / d.x;

        // The side plane only counts up to springHeight; a ray crossing it higher up has already
        // met the vault.
        if (t > 0.0f && o.y + t * d.y <= springHeight)
        {
            normal = {d.x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f};
            kind = Surface::wall;
            return t;
        }
    }

    const float oy = o.y - springHeight;
    const float a = d.x * d.x + d.y * d.y;
    const float b = 2.0f * (o.x * d.x + oy * d.y);
    const float c = o.x * o.x + oy * oy - hw * hw;
    const float disc = b * b - 4.0f * a * c;

    if (a > 1.0e-9f && disc >= 0.0f)
    {
        // From inside the circle the larger root is the way out. Straight up from (0, 1.65) with
        // hw 3: a = 1, b = -2.9, c = -6.8975, so t = (2.9 + 6) / 2 = 4.45 and the height is 6.1.
        const float t = (-b + std::sqrt(disc)) / (2.0f * a);
        const auto p = at(r, t);

        // The small tolerance catches rays at the seam that rounding pushed out of the wall test.
        if (t > 0.0f && p.y >= springHeight - 1.0e-3f)
        {
            normal = {-p.x / hw, -(p.y - springHeight) / hw, 0.0f};
            kind = Surface::vault;
            return t;
        }
    }

    return infinity;
}

bool insideSection(const Vec3& p, float hw) noexcept
{
    if (std::abs(p.x) >= hw)
        return false;

    const float dy = p.y - springHeight;
    return dy <= 0.0f || p.x * p.x + dy * dy < hw * hw;
}

bool inDoorway(const Vec3& p) noexcept
{
    if (std::abs(p.x) >= doorHalfWidth || p.y < 0.0f)
        return false;

    const float dy = p.y - doorSpring;
    return dy <= 0.0f || p.x * p.x + dy * dy < doorHalfWidth * doorHalfWidth;
}
} // namespace

const std::vector<Torch>& torches()
{
    // Built once on first use: 32 torches, from z = 1.7 to z = 52.7.
    static const std::vector<Torch> list = []
    {
        std::vector<Torch> t;

        // One in the middle of every bay, on both walls.
        for (int k = 0; k < 16; ++k)
        {
            const float z = archSpacing * (static_cast<float>(k) + 0.5f);
            t.push_back({{-(halfWidth - 0.3f), 2.25f, z}, 1.0f});
            t.push_back({{halfWidth - 0.3f, 2.25f, z}, 1.0f});
        }

        return t;
    }();

    return list;
}

Hit trace(const Ray& ray, bool includeFloor)
{
    Hit best;
    best.distance = infinity;

    Vec3 n;
    Surface kind = Surface::none;
    const float tMain = sectionExit(ray, halfWidth, n, kind);

    if (tMain < best.distance)
        best = {kind, tMain, at(ray, tMain), n};

    const auto& d = ray.direction;

    if (includeFloor && d.y < 0.0f)
    {
        const float t = -ray.origin.y / d.y;
        if (t > 0.0f && t < best.distance)
            best = {Surface::floor, t, at(ray, t), {0.0f, 1.0f, 0.0f}};
    }

    // Everything below divides by d.z and expects arches in increasing distance, so sideways and
    // backward rays stop here.
    if (d.z <= 1.0e-6f)
        return best;

    const float tEnd = (endDistance - ray.origin.z) / d.z;

    if (tEnd > 0.0f && tEnd < best.distance)
    {
        const auto p = at(ray, tEnd);
        best = {inDoorway(p) ? Surface::doorway : Surface::endWall, tEnd, p, {0.0f, 0.0f, -1.0f}};
    }

    // The arches: either the ray strikes the face of one, or it passes through its opening and may
    // graze the inside of it.
    const float inner = halfWidth - archDepth;
    // Starts at the arch at or just behind the origin, and never at k = 0. From z = 10 this gives
    // k = 2, whose back is at 7.1, so it is skipped and k = 3 is tested.
    int k = std::max(1, static_cast<int>(std::floor((ray.origin.z - 0.5f * archThickness) / archSpacing)));

    for (;; ++k)
    {
        const float zFront = static_cast<float>(k) * archSpacing - 0.5f * archThickness;
        const float tFront = (zFront - ray.origin.z) / d.z;
        const float tBack = (zFront + archThickness - ray.origin.z) / d.z;

        // Later arches are farther still, so this also ends the loop.
        if (tFront > best.distance || zFront > endDistance)
            break;

        if (tBack < 0.0f)
            continue;

        if (tFront > 0.0f)
        {
            const auto p = at(ray, tFront);

            if (!insideSection(p, inner) && p.y >= 0.0f)
                return {Surface::archFace, tFront, p, {0.0f, 0.0f, -1.0f}};
        }

        // Overwriting n and kind is harmless, as best already holds its own copies. The exit only
        // counts between the arch's front and back planes.
        const float tInner = sectionExit(ray, inner, n, kind);

        if (tInner > std::max(0.0f, tFront) && tInner < tBack && tInner < best.distance)
            return {Surface::archInner, tInner, at(ray, tInner), n};
    }

    return best;
}

} // namespace vesk::tools::hall
