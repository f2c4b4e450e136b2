/*
 * Renders the logo's light once into an image at full strength, then blends that image at the
 * requested alpha on each draw.
 */
#include "editor/LogoLight.h"

#include "look/Surfaces.h"

#include <cmath>

namespace vesk::gui
{
void LogoLight::draw(juce::Graphics& g, juce::Rectangle<float> logoArea, float alpha)
{
    if (alpha <= 0.0f)
        return;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto area = logoGlowBounds(logoArea).getSmallestIntegerContainer();
    // A new scale or area makes the image stale; a new alpha does not, as it is applied only when
    // blending.
    if (!light.isValid() || scale != lightScale || area != lightArea)
    {
        light = juce::Image(juce::Image::ARGB,
                            static_cast<int>(std::ceil(static_cast<float>(area.getWidth()) * scale)),
                            static_cast<int>(std::ceil(static_cast<float>(area.getHeight()) * scale)), true);
        juce::Graphics lg(light);
        // Moves the area's corner to the image's origin, then scales design units to device
        // pixels. The transform at the end undoes both.
        lg.addTransform(juce::AffineTransform::translation(static_cast<float>(-area.getX()),
                                                           static_cast<float>(-area.getY()))
                            .scaled(scale));
        drawLogoLight(lg, logoArea, 1.0f);
        lightScale = scale;
        lightArea = area;
    }
    const juce::Graphics::ScopedSaveState save(g);
    g.setOpacity(alpha);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(light,
                           juce::AffineTransform::scale(1.0f / scale)
                               .translated(static_cast<float>(area.getX()), static_cast<float>(area.getY())));
}
} // namespace vesk::gui
