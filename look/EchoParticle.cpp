/*
 * Draws the sparks of the echo display, each as a soft radial glow with a small bright core. The
 * share of life a spark has left picks the glow's colour, and a strength derived from that share
 * sets the opacity of both shapes. Sparks whose bounds miss the clip region are skipped before any
 * drawing.
 */
#include "look/EchoParticle.h"

#include "look/HeatColour.h"

namespace vesk::gui
{
namespace
{
float remainingFraction(const EchoParticle& p)
{
    return juce::jlimit(0.0f, 1.0f, p.life / p.maxLife);
}
} // namespace

float particleStrength(const EchoParticle& p)
{
    const float t = p.life / p.maxLife;
    if (t < 0.0f)
        return 0.0f;
    const float limited = juce::jmin(t, 1.0f);
    // t falls from 1 at birth to 0, so values above 0.85 are the fade-in: at t = 0.94, fade is 0.4
    // and the strength 0.376. From 0.85 down the strength is t itself.
    const float fade = limited > 0.85f ? (1.0f - limited) / 0.15f : 1.0f;
    return limited * fade;
}

void drawEchoParticles(juce::Graphics& g, const std::vector<EchoParticle>& particles)
{
    for (const auto& p : particles)
    {
        // Clipped to the spark: the renderer sizes its work for each fill by the clip's extent.
        const float r = 4.0f * p.size + 1.0f;
        const auto bounds =
            juce::Rectangle<float>(p.x - r, p.y - r, 2.0f * r, 2.0f * r).getSmallestIntegerContainer();
        if (!g.clipRegionIntersects(bounds))
            continue;
        const juce::Graphics::ScopedSaveState save(g);
        g.reduceClipRegion(bounds);

        const float t = remainingFraction(p);
        const float a = particleStrength(p);

        g.setGradientFill(juce::ColourGradient(heatColour(t * 0.45f + 0.55f).withAlpha(0.5f * a), p.x, p.y,
                                               juce::Colours::transparentBlack, p.x + 4.0f * p.size, p.y,
                                               true));
        g.fillEllipse(p.x - 4.0f * p.size, p.y - 4.0f * p.size, 8.0f * p.size, 8.0f * p.size);

        g.setColour(juce::Colour(0xffffe0c0).withAlpha(a));
        g.fillEllipse(p.x - 0.8f * p.size, p.y - 0.8f * p.size, 1.6f * p.size, 1.6f * p.size);
    }
}
} // namespace vesk::gui
