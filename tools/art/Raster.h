#pragma once

// Float pixel buffers. Everything is painted in floating point and quantised once, with dither,
// so the slow gradients of the artwork never band.

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace vesk::tools
{

struct Rgba
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f; // straight alpha
};

struct Plane
{
    int width = 0, height = 0;
    std::vector<float> v;

    Plane() = default;
    Plane(int w, int h, float fill = 0.0f);

    size_t index(int x, int y) const noexcept
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }
    float& at(int x, int y) noexcept { return v[index(x, y)]; }
    float at(int x, int y) const noexcept { return v[index(x, y)]; }
    float clamped(int x, int y) const noexcept;
    float bilinear(float x, float y) const noexcept;
};

struct Canvas
{
    int width = 0, height = 0;
    std::vector<Rgba> px;

    Canvas() = default;
    Canvas(int w, int h);

    Rgba& at(int x, int y) noexcept
    {
        return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    const Rgba& at(int x, int y) const noexcept
    {
        return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Separable Gaussian; edges are clamped.
void gaussianBlur(Plane& plane, float sigma);

// Paints src over dst (both straight alpha).
Rgba over(const Rgba& dst, const Rgba& src) noexcept;

// Quantises with a fixed dither pattern. Alpha of exactly 0 or 1 stays exact, and only full
// coverage gives 255, so edges never lose their antialiasing.
juce::Image toImage(const Canvas& canvas, bool withAlpha, uint32_t ditherSeed);

bool writePng(const juce::Image& image, const juce::File& file);

// Fraction of pixels with alpha 0, and the mean alpha in 0..255.
float transparentFraction(const juce::Image& image);
float meanAlpha(const juce::Image& image);

// Mean luminance of the colour in 0..255, as if over black.
float meanLevel(const juce::Image& image);

} // namespace vesk::tools
