#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vesk::gui
{
// One spark of the echo display.
struct EchoParticle
{
    float x, y;    // design units
    float vx, vy;  // design units per second; negative vy rises
    float life;    // seconds left
    float maxLife; // seconds at birth
    float size;    // scale of the drawing
};

// Strength of a spark: fades in over the first 15 % of its life, then out to nothing.
float particleStrength(const EchoParticle& p);

void drawEchoParticles(juce::Graphics& g, const std::vector<EchoParticle>& particles);
} // namespace vesk::gui
