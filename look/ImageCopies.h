#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// Every image the program draws goes through here. Resampling a large image on every paint of a
// knob that turns or a background that glows is the most expensive thing the editor could do (and
// shrinking a 512-pixel knob to 50 pixels with plain bilinear sampling aliases), so each image is resampled
// once per destination pixel size with a proper reduction filter, kept for the process, and then drawn
// pixel-aligned, or with a small rotation for the turning knobs.
// Draws `image` through `imageToUser` (image pixels to the graphics' user space), like
// Graphics::drawImageTransformed at high resampling quality. The current opacity applies. With
// literal drawing on, the image itself is drawn, resampled on every call.
void drawImage(juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& imageToUser);

// Placed into `area` as `placement` says; with fillDestination the overflow is clipped to `area`.
void drawImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
               juce::RectanglePlacement placement);

// Stretched to fill `area` exactly (aspect ratio not kept).
void drawImageStretched(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area);

// The copy for one size, made on first use (exposed for tests).
juce::Image resampledCopy(const juce::Image& image, int width, int height);

} // namespace vesk::gui
