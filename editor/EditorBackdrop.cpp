/*
 * Keeps the editor's background as a finished picture in device pixels and redoes only what a
 * change demands. A new size or scale makes draw rebuild the layers: two textures, the decorations
 * as runs of pixels and a shade value per row. A new shading only mixes those layers again, which
 * is much less work than resampling. Both paths end in the same picture, which draw then puts on
 * screen.
 */
#include "editor/EditorBackdrop.h"

#include "editor/EditorLayout.h"
#include "look/ImageResampler.h"
#include "look/ImageTable.h"
#include "look/PixelOperations.h"
#include "look/Surfaces.h"

#include <cmath>
#include <thread>

namespace vesk::gui
{
// Only records the values and tells the caller whether they differ. The mixing waits for the next
// draw, which compares them with the shading last composed.
bool EditorBackdrop::setShading(juce::uint8 darkening, juce::uint8 veinsOpacity)
{
    const Shading next{darkening, veinsOpacity};
    const bool changed = next != shading;
    shading = next;
    return changed;
}

void EditorBackdrop::rebuildLayers(int width, int height, float scale)
{
    // The two textures cover the editor as the background drawing places them: scaled to fill
    // it, centred, the overflow cut off. Only the visible part is resampled.
    const auto design = juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(EditorLayout::designWidth),
                                               static_cast<float>(EditorLayout::designHeight));
    auto place = [&](const juce::Image& image)
    {
        if (!image.isValid())
            return juce::Image();
        const auto fit = juce::RectanglePlacement(juce::RectanglePlacement::fillDestination)
                             .getTransformToFit(image.getBounds().toFloat(), design);
        const int fullWidth = juce::roundToInt(static_cast<float>(image.getWidth()) * fit.mat00 * scale);
        const int fullHeight = juce::roundToInt(static_cast<float>(image.getHeight()) * fit.mat11 * scale);
        // The overflow gives a negative translation, so negating it yields the first visible
        // pixel. A 1000 x 1000 image filling 800 x 400 is scaled by 0.8 and shifted by -200
        // vertically; at scale 2 the visible part starts at row 400.
        const juce::Rectangle<int> visible(-juce::roundToInt(fit.getTranslationX() * scale),
                                           -juce::roundToInt(fit.getTranslationY() * scale), width, height);
        return ImageResampler::resample(image, fullWidth, fullHeight, visible);
    };
    // The two textures on two threads: the first paint waits for this.
    std::thread veinsThread([&] { veins = argbPixels(place(getImage(veinsImage)), width, height, 0); });
    stone = argbPixels(place(getImage(stoneImage)), width, height, 0xff000000);
    // The thread uses this function's locals by reference and fills veins, so it must finish
    // before they go out of scope or the layer is read.
    veinsThread.join();

    juce::Image drawn(juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g(drawn);
        g.addTransform(juce::AffineTransform::scale(scale));
        decorations(g);
    }
    // Most of the window has no decoration: only the runs that do are blended.
    const auto drawnPixels = argbPixels(drawn, width, height, 0);
    ornaments.clear();
    spans.clear();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;)
        {
            auto at = [&](int i) { return drawnPixels[static_cast<size_t>(y * width + i)]; };
            if (at(x) == 0)
            {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && at(x) != 0)
                ++x;
            // The offset is taken before the run's pixels are appended. A row 0 0 A B 0 C gives
            // runs at x 2 (length 2, offset 0) and x 5 (length 1, offset 2). Runs are stored by
            // ascending row, which composite relies on.
            spans.push_back({y, start, x - start, ornaments.size()});
            for (int i = start; i < x; ++i)
                ornaments.push_back(at(i));
        }
    row.resize(static_cast<size_t>(width));

    // The top shade, one flat strip per device row, as the background's gradient draws it.
    shade.assign(static_cast<size_t>(height), 0);
    const auto top = juce::Colours::black.withAlpha(topShadeAlpha);
    for (int y = 0; y < height; ++y)
    {
        const float at = static_cast<float>(y) / scale;
        if (at < topShadeDepth)
            shade[static_cast<size_t>(y)] = top.interpolatedWith(juce::Colours::transparentBlack,
                                                                 juce::jlimit(0.0f, 1.0f, at / topShadeDepth))
                                                .getAlpha();
    }

    picture = juce::Image(juce::Image::RGB, width, height, false);
    layerScale = scale;
    // The new picture has no content yet, so this forces a composite even if the shading stayed
    // the same.
    composed = false;
}

void EditorBackdrop::composite()
{
    const int width = picture.getWidth(), height = picture.getHeight();
    const juce::Image::BitmapData out(picture, juce::Image::BitmapData::writeOnly);
    // Both weights stay within 1 to 256: darkening 0 keeps 256 and 255 keeps 1, while a veins
    // opacity of 255 becomes 256.
    const juce::uint32 keepStone = 256u - shading.darkening;
    const juce::uint32 veinsWeight = static_cast<juce::uint32>(shading.veins) + 1;
    const float scale = layerScale;
    // Rounding inwards skips only rows that are covered completely. An edge at 101 with scale 1.5
    // falls at 151.5, so row 151 is still composed.
    const int coveredFrom = static_cast<int>(std::ceil(coveredTop * scale));
    const int coveredTo = static_cast<int>(std::floor(coveredBottom * scale));
    auto span = spans.begin();
    for (int y = 0; y < height; ++y)
    {
        if (y >= coveredFrom && y < coveredTo)
        {
            // The runs of a skipped row must be passed over too. Otherwise the iterator would stay
            // on that row and no later decoration would be drawn.
            while (span != spans.end() && span->y == y)
                ++span;
            continue;
        }
        const auto offset = static_cast<size_t>(y) * static_cast<size_t>(width);
        const juce::uint32 keepShade = 256u - shade[static_cast<size_t>(y)];
        compositeRow(stone.data() + offset, veins.data() + offset, row.data(), width, keepStone, veinsWeight,
                     keepShade);
        for (; span != spans.end() && span->y == y; ++span)
            blendOver(ornaments.data() + span->offset, row.data() + span->x, span->length);

        storeOpaqueRow(row.data(), out.getLinePointer(y), width, out.pixelStride);
    }
    composedShading = shading;
    composed = true;
}

void EditorBackdrop::draw(juce::Graphics& g, juce::Rectangle<int> designBounds)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Rounding up keeps a partly covered last pixel: 801 units at 1.25 are 1001.25, hence 1002
    // pixels.
    const int width = static_cast<int>(std::ceil(static_cast<float>(designBounds.getWidth()) * scale));
    const int height = static_cast<int>(std::ceil(static_cast<float>(designBounds.getHeight()) * scale));
    if (scale != layerScale || picture.getWidth() != width || picture.getHeight() != height)
        rebuildLayers(width, height, scale);
    if (!composed || composedShading != shading)
        composite();

    const juce::Graphics::ScopedSaveState save(g);
    // An image is drawn with the opacity of the current colour, so an opaque one is set first.
    g.setColour(juce::Colours::black);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(picture, juce::AffineTransform::scale(1.0f / scale));
}
} // namespace vesk::gui
