#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The shared surfaces: metal rims, engraved dividers, the stone background, the logo glow and the
// recessed sections. Each sets the colour, fill, font and opacity it needs and leaves them so.
void drawMetalOutline(juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, float thickness);
void drawEngravedLine(juce::Graphics& g, float x1, float x2, float y, float strength);
void drawBackground(juce::Graphics& g, juce::Rectangle<float> bounds, float glow, double time);
void drawLogoGlow(juce::Graphics& g, juce::Rectangle<float> r, float intensity);

// The glow alone, without the logo over it.
void drawLogoLight(juce::Graphics& g, juce::Rectangle<float> r, float alpha);

// The alpha of the logo glow's centre for an intensity, and everything drawLogoGlow touches.
float logoGlowAlpha(float intensity);
juce::Rectangle<float> logoGlowBounds(juce::Rectangle<float> r);
void drawSection(juce::Graphics& g, juce::Rectangle<float> r, const juce::String& title, float glow);

// The red ring a section shows while the editor glows (part of drawSection), and its alpha
// (0: no ring).
void drawSectionRing(juce::Graphics& g, juce::Rectangle<float> r, float alpha);
float sectionGlowAlpha(float glow);

// The opacity of the veins layer of the background, and of the black over the stone.
float veinsOpacity(float glow, double time);
inline float backgroundDarkening(float glow)
{
    return juce::jlimit(0.0f, 1.0f, 0.62f - 0.18f * glow);
}

// The shade at the top of the background: black at this alpha, fading out this far down.
constexpr juce::uint8 topShadeAlpha = 128;
constexpr float topShadeDepth = 110.0f;

// The echo display's hall brightens with the glow.
inline float hallBrightness(float glow)
{
    return 0.55f + 0.45f * glow;
}

// (3 - 2e) e^2: the smooth ramp of the glows.
inline float smoothStep(float e)
{
    return (3.0f - 2.0f * e) * e * e;
}

// Fills `area` with a two-colour linear gradient along one axis (from `c1` at coordinate `p1`
// to `c2` at `p2`, clamped beyond). Drawn as one flat strip per device pixel row or column,
// which the software renderer fills several times faster than a gradient.
void fillAxisGradient(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour c1, float p1,
                      juce::Colour c2, float p2, bool vertical);
} // namespace vesk::gui
