#include "Art.h"
#include "Noise.h"
#include "StoneTexture.h"

namespace vesk::tools
{

namespace
{
constexpr int width = 916, height = 1226;

StoneLook backgroundLook()
{
    StoneLook look;
    look.seed = 1207;
    look.scale = 1.0f;
    look.crackWidth = 1.0f;
    return look;
}
} // namespace

Backgrounds makeBackgrounds()
{
    const auto maps = renderStoneMaps(width, height, backgroundLook());

    StoneShading shading;
    const auto stone = shadeStone(maps, shading);

    // The veins share the crack maps of the stone, so they sit in its cracks pixel for pixel.
    Plane alpha = maps.vein;
    gaussianBlur(alpha, 0.8f);

    Canvas veins(width, height);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            veins.at(x, y) = {1.0f, 22.0f / 255.0f, 16.0f / 255.0f, clamp01(alpha.at(x, y))};

    return {toImage(stone, true, 11U), toImage(veins, true, 12U)};
}

} // namespace vesk::tools
