#include "look/DevicePixelCache.h"

#include "look/LiteralDrawing.h"

#include <cmath>

namespace vesk::gui
{
void DevicePixelCache::attach(juce::Component& owner)
{
    owner.setCachedComponentImage(new DevicePixelCache(owner));
}

juce::Point<float> DevicePixelCache::deviceOriginOf(const juce::Component& component, float physicalScale)
{
    // The physical scale includes every transform down to this component; the top-level
    // component's own coordinates differ from it by the scale of the transforms in between.
    const auto* top = component.getTopLevelComponent();
    const auto origin = top->getLocalPoint(&component, juce::Point<float>());
    const auto unit = top->getLocalPoint(&component, juce::Point<float>(1.0f, 0.0f)) - origin;
    const float between = std::hypot(unit.x, unit.y);
    return origin * (between > 0.0f ? physicalScale / between : physicalScale);
}

void DevicePixelCache::paint(juce::Graphics& g)
{
    // The literal drawing keeps nothing between paints.
    if (isLiteralDrawing())
    {
        component.paintEntireComponent(g, true);
        return;
    }

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto origin = deviceOriginOf(component, scale);
    const juce::Point<float> offset(origin.x - std::floor(origin.x), origin.y - std::floor(origin.y));
    const int width = juce::jmax(
        1, static_cast<int>(std::ceil(offset.x + static_cast<float>(component.getWidth()) * scale)));
    const int height = juce::jmax(
        1, static_cast<int>(std::ceil(offset.y + static_cast<float>(component.getHeight()) * scale)));

    // An opaque component paints all of itself: its picture needs no alpha and is copied.
    const auto format = component.isOpaque() ? juce::Image::RGB : juce::Image::ARGB;
    if (!image.isValid() || scale != imageScale || offset != imageOffset || image.getWidth() != width ||
        image.getHeight() != height || image.getFormat() != format)
    {
        image = juce::Image(format, width, height, false);
        imageScale = scale;
        imageOffset = offset;
        invalid = component.getLocalBounds();
    }

    if (!invalid.isEmpty())
    {
        // Only what the component asked to repaint is painted again, on whole device pixels so
        // that every pixel renewed is drawn with full coverage rather than blended over what it
        // held. An opaque component covers every pixel it repaints; a transparent one paints
        // over clear.
        const auto toImage = juce::AffineTransform::scale(scale).translated(offset.x, offset.y);
        juce::RectangleList<int> device;
        for (const auto& area : invalid)
            device.add(area.toFloat().transformedBy(toImage).getSmallestIntegerContainer());
        if (format == juce::Image::ARGB)
            for (const auto& area : device)
                image.clear(area);
        {
            juce::Graphics ig(image);
            ig.reduceClipRegion(device);
            ig.addTransform(toImage);
            component.paintEntireComponent(ig, true);
        }
        invalid.clear();
        ++renders;
    }

    // Whole device pixels: the renderer copies the image instead of resampling it.
    const juce::Graphics::ScopedSaveState save(g);
    g.setColour(juce::Colours::black);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(image,
                           juce::AffineTransform::translation(-offset.x, -offset.y).scaled(1.0f / scale));
}

bool DevicePixelCache::invalidateAll()
{
    invalid = component.getLocalBounds();
    return true;
}

bool DevicePixelCache::invalidate(const juce::Rectangle<int>& area)
{
    invalid.add(area.getIntersection(component.getLocalBounds()));
    return true;
}

void DevicePixelCache::releaseResources()
{
    image = {};
}
} // namespace vesk::gui
