/*
 * Keeps a component's picture in two device-resolution images, the base alone and the base with
 * the upper layer drawn over it. Repaint requests only record invalid areas; the next paint()
 * renews those areas and then has the component paint itself, which copies the picture out through
 * drawOnto(). The base must be renewed before the picture, because the picture is rebuilt from it.
 * When literal drawing is on, paint() bypasses the images.
 */
#include "look/LayeredPixelCache.h"

#include "look/DevicePixelCache.h"
#include "look/LiteralDrawing.h"

#include <cmath>
#include <cstring>

namespace vesk::gui
{
LayeredPixelCache::LayeredPixelCache(juce::Component& owner, Layer baseLayer, Layer overBaseLayer)
    : component(owner), drawBase(std::move(baseLayer)), drawOverBase(std::move(overBaseLayer))
{
    jassert(owner.isOpaque());
}

LayeredPixelCache& LayeredPixelCache::attach(juce::Component& owner, Layer base, Layer overBase)
{
    auto* cache = new LayeredPixelCache(owner, std::move(base), std::move(overBase));
    owner.setCachedComponentImage(cache);
    return *cache;
}

void LayeredPixelCache::repaintOverBase(juce::Rectangle<int> area)
{
    const auto inside = area.getIntersection(component.getLocalBounds());
    if (inside.isEmpty())
        return;
    // Recorded here directly as well, so the area is noted even if repaint() does not get as far
    // as invalidate().
    pictureInvalid.add(inside);
    // component.repaint() calls back into invalidate() before it returns; while the flag is set,
    // that call leaves the base alone.
    sparingBase = true;
    component.repaint(inside);
    sparingBase = false;
}

void LayeredPixelCache::paint(juce::Graphics& g)
{
    // The literal drawing keeps nothing between paints.
    if (isLiteralDrawing())
    {
        component.paintEntireComponent(g, true);
        return;
    }

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto origin = DevicePixelCache::deviceOriginOf(component, scale);
    // The part of a device pixel by which the component misses the grid, from 0 to below 1 even
    // for negative origins (-0.25 gives 0.75). With an offset of 0.25, a width of 100 and a scale
    // of 1.5, the image is 151 pixels wide.
    const juce::Point<float> offset(origin.x - std::floor(origin.x), origin.y - std::floor(origin.y));
    const int width = juce::jmax(
        1, static_cast<int>(std::ceil(offset.x + static_cast<float>(component.getWidth()) * scale)));
    const int height = juce::jmax(
        1, static_cast<int>(std::ceil(offset.y + static_cast<float>(component.getHeight()) * scale)));
    if (!picture.isValid() || scale != imageScale || offset != imageOffset || picture.getWidth() != width ||
        picture.getHeight() != height)
    {
        // The new images start with undefined contents, so both invalid lists must cover the whole
        // component.
        base = juce::Image(juce::Image::RGB, width, height, false);
        picture = juce::Image(juce::Image::RGB, width, height, false);
        imageScale = scale;
        imageOffset = offset;
        baseInvalid = component.getLocalBounds();
        pictureInvalid = component.getLocalBounds();
    }
    // Has to come before the component paints, or drawOnto() would copy out stale pixels.
    renderLayers();
    component.paintEntireComponent(g, true); // its paint() calls drawOnto(), then the children
}

void LayeredPixelCache::renderLayers()
{
    const auto toImage = juce::AffineTransform::scale(imageScale).translated(imageOffset.x, imageOffset.y);
    // Whole device pixels, so that every pixel renewed is drawn with full coverage.
    auto onDevice = [&](const juce::RectangleList<int>& areas)
    {
        juce::RectangleList<int> device;
        // Rounded outwards: at scale 1.5 without offset, 3 to 5 becomes 4.5 to 7.5 and then pixels
        // 4 to 8. Cutting to the picture keeps the raw copy below inside both images.
        for (const auto& area : areas)
            device.add(area.toFloat().transformedBy(toImage).getSmallestIntegerContainer().getIntersection(
                picture.getBounds()));
        return device;
    };
    // One piece at a time: the renderer clips each drawing against a region of many pieces by
    // cutting away everything outside them, which costs far more than the pieces themselves.
    auto render = [&](juce::Image& image, const juce::RectangleList<int>& device, const Layer& layer)
    {
        for (const auto& area : device)
        {
            juce::Graphics ig(image);
            ig.reduceClipRegion(area);
            ig.addTransform(toImage);
            layer(ig);
        }
    };

    if (!baseInvalid.isEmpty())
    {
        render(base, onDevice(baseInvalid), drawBase);
        baseInvalid.clear();
    }
    if (!pictureInvalid.isEmpty())
    {
        const auto device = onDevice(pictureInvalid);
        {
            // Copying the base wipes the old upper layer from these areas. Both images share size
            // and format, so rows can be copied as bytes. The inner scope ends the pixel access
            // before drawing into the picture starts.
            const juce::Image::BitmapData from(base, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData to(picture, juce::Image::BitmapData::writeOnly);
            for (const auto& area : device)
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    std::memcpy(to.getPixelPointer(area.getX(), y), from.getPixelPointer(area.getX(), y),
                                static_cast<size_t>(area.getWidth() * to.pixelStride));
        }
        render(picture, device, drawOverBase);
        pictureInvalid.clear();
    }
}

void LayeredPixelCache::drawOnto(juce::Graphics& g) const
{
    // Whole device pixels: the renderer copies the image instead of resampling it.
    const juce::Graphics::ScopedSaveState save(g);
    // Images are drawn with the current colour's opacity, so an opaque colour is set first.
    g.setColour(juce::Colours::black);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    // The inverse of toImage in renderLayers(): takes the offset off, then divides by the scale.
    g.drawImageTransformed(
        picture,
        juce::AffineTransform::translation(-imageOffset.x, -imageOffset.y).scaled(1.0f / imageScale));
}

bool LayeredPixelCache::invalidateAll()
{
    baseInvalid = component.getLocalBounds();
    pictureInvalid = component.getLocalBounds();
    // True lets the repaint carry on to the window; false would stop it here.
    return true;
}

bool LayeredPixelCache::invalidate(const juce::Rectangle<int>& area)
{
    const auto inside = area.getIntersection(component.getLocalBounds());
    if (!sparingBase)
        baseInvalid.add(inside);
    pictureInvalid.add(inside);
    return true;
}

void LayeredPixelCache::releaseResources()
{
    // The next paint() finds no valid picture and rebuilds both layers in full.
    base = {};
    picture = {};
}
} // namespace vesk::gui
