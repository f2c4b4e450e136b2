#pragma once

// The cracked stone shared by the backgrounds and the knob caps. Sampling is a pure function of
// position, so the vein layer is computed from exactly the same cracks as the stone under it.

#include "Raster.h"

namespace vesk::tools
{

struct StoneLook
{
    uint32_t seed = 1;
    float scale = 1.0f;      // pixels per stone unit: larger means bigger slabs and cracks
    float crackWidth = 1.0f; // multiplies the width of every crack
    float hairlines = 1.0f;  // strength of the faint hairline cracks
};

struct StoneMaps
{
    Plane height; // surface relief, grooves already cut in
    Plane crack;  // antialiased coverage of the crack channels, 0..1
    Plane vein;   // glow along the cracks: hot core, soft falloff beside it, 0..1
    Plane tone;   // albedo variation around 1
};

StoneMaps renderStoneMaps(int width, int height, const StoneLook& look, float originX = 0.0f,
                          float originY = 0.0f);

struct StoneShading
{
    float brightness = 0.105f; // albedo of the average stone
    float tintR = 1.0f, tintG = 0.955f, tintB = 0.93f;
    float relief = 1.0f; // multiplies surface slopes before lighting
    float crackDarkening = 0.82f;
    float lip = 0.16f; // brightness of the lit lip beside each crack
};

// Opaque stone colour, lit from the top left.
Canvas shadeStone(const StoneMaps& maps, const StoneShading& shading);

} // namespace vesk::tools
