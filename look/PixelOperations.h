#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vesk::gui
{
// The editor's own pixel arithmetic on premultiplied 0xAARRGGBB words, the software renderer's
// integer rounding reproduced exactly ((byte * keep) >> 8), several pixels at a time where the
// processor allows.

// One row of the stone background, darkened by `keepStone` (256 - the black's alpha), with the
// veins weighted by `veinsWeight` (opacity byte + 1) over it, and the top shade (`keepShade`).
void compositeRow(const juce::uint32* stone, const juce::uint32* veins, juce::uint32* out, int width,
                  juce::uint32 keepStone, juce::uint32 veinsWeight, juce::uint32 keepShade) noexcept;

// `count` pixels of `top` over the opaque pixels of `out`.
void blendOver(const juce::uint32* top, juce::uint32* out, int count) noexcept;

// A row of opaque pixels into an image's line of `pixelStride` bytes a pixel (RGB or ARGB).
void storeOpaqueRow(const juce::uint32* row, juce::uint8* dest, int width, int pixelStride) noexcept;

// The pixels of an image, row after row, `width` x `height`, `missing` where the image has none.
std::vector<juce::uint32> argbPixels(const juce::Image& image, int width, int height, juce::uint32 missing);

// The renderer's black fill over opaque pixels, byte by byte: (byte * keep) >> 8.
void darkenBytes(const juce::uint8* src, juce::uint8* dest, int count, juce::uint16 keep) noexcept;
} // namespace vesk::gui
