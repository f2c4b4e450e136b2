#pragma once

// The knob's dimensions and the parts drawn by more than one file.

#include "Noise.h"
#include "Raster.h"

#include <cmath>

namespace vesk::tools::knob
{

constexpr float pi = 3.14159265f;

// Everything in pixels of the square image.
struct Design
{
    int size;
    float ringOuter, ringInner;
    float spikeRoot, bigTip, pointerTip, smallTip;
    float bigHalfWidth, smallHalfWidth;
    float pointerWidth;
    float shadowRadius; // a soft contact shadow, round so it does not turn with the knob
    float stoneScale, crackWidth;
    float veinStrength; // the small knob keeps its cap darker so the pointer stands out
    float spikeAmbient; // and lifts the shaded faces of its spikes, which would vanish
    uint32_t seed;
};

// The small knob is drawn about 40 px wide: a larger cap, chunkier spikes, a wider pointer.
inline Design designFor(bool small)
{
    if (small)
        return {372,   146.0f, 98.0f,  122.0f, 185.5f, 185.5f, 192.0f, 62.0f,
                30.0f, 30.0f,  193.0f, 0.5f,   2.2f,   0.4f,   0.3f,   77U};

    return {512,   178.0f, 128.0f, 146.0f, 240.0f, 249.0f, 214.0f, 50.0f,
            22.0f, 11.0f,  207.0f, 0.45f,  1.3f,   0.62f,  0.12f,  41U};
}

// Colour of the red pointer inlay, hottest along its middle. dx is the distance from that middle.
inline Rgba inlayColour(float dx, float halfWidth) noexcept
{
    const float core = 1.0f - smoothStep(0.0f, halfWidth, std::abs(dx));
    return {0.85f + 0.15f * core, 0.1f + 0.62f * core * core, 0.06f + 0.5f * core * core, 1.0f};
}

// Spike k of twelve (clockwise from the right; k == 9 points up and is the pointer), at offset
// (dx, dy) from the centre, r = |(dx, dy)|. Straight alpha, transparent outside the spike.
Rgba shadeSpike(const Design& design, float dx, float dy, float r, int k);

} // namespace vesk::tools::knob
