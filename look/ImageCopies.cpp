#include "look/ImageCopies.h"

#include "look/ImageResampler.h"
#include "look/LiteralDrawing.h"

#include <cmath>
#include <list>
#include <mutex>
#include <vector>

namespace vesk::gui
{
namespace
{
struct Copy
{
    juce::Image source; // held, so the key's pixel pointer stays valid
    int width, height;
    juce::Image image;
};

// A few sizes per image are plenty (one per knob size and window scale in use).
constexpr size_t maxCopiesPerProcess = 48;

std::mutex copiesLock;
std::list<Copy>& copies()
{
    static std::list<Copy> list;
    return list;
}

bool isRotationFree(const juce::AffineTransform& t)
{
    return t.mat01 == 0.0f && t.mat10 == 0.0f;
}
} // namespace

juce::Image resampledCopy(const juce::Image& image, int width, int height)
{
    const std::lock_guard<std::mutex> lock(copiesLock);
    auto& list = copies();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->source.getPixelData() == image.getPixelData() && it->width == width && it->height == height)
        {
            list.splice(list.begin(), list, it); // most recently used first
            return list.front().image;
        }

    list.push_front({image, width, height, ImageResampler::resample(image, width, height)});
    if (list.size() > maxCopiesPerProcess)
        list.pop_back();
    return list.front().image;
}

void drawImage(juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& imageToUser)
{
    if (!image.isValid())
        return;

    if (isLiteralDrawing())
    {
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImageTransformed(image, imageToUser);
        return;
    }

    // Size of the image on the device, from the transform's column lengths and the scale of the
    // graphics context (the editor's window scale).
    const float device = g.getInternalContext().getPhysicalPixelScaleFactor();
    const float sx = std::hypot(imageToUser.mat00, imageToUser.mat10) * device;
    const float sy = std::hypot(imageToUser.mat01, imageToUser.mat11) * device;
    const int width = juce::roundToInt(static_cast<float>(image.getWidth()) * sx);
    const int height = juce::roundToInt(static_cast<float>(image.getHeight()) * sy);
    if (width < 1 || height < 1)
        return;

    const auto copy = resampledCopy(image, width, height);
    const auto copyToImage =
        juce::AffineTransform::scale(static_cast<float>(image.getWidth()) / static_cast<float>(width),
                                     static_cast<float>(image.getHeight()) / static_cast<float>(height));

    if (isRotationFree(imageToUser) && imageToUser.mat00 > 0.0f && imageToUser.mat11 > 0.0f)
    {
        // Without rotation the copy lands 1:1 on device pixels: a pure translation on the device
        // that low quality makes the renderer round to a whole pixel and blit row by row.
        const auto origin = juce::Point<float>().transformedBy(imageToUser);
        g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed(copy, juce::AffineTransform::scale(1.0f / device).translated(origin));
    }
    else
    {
        // A turning knob still needs interpolation.
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImageTransformed(copy, copyToImage.followedBy(imageToUser));
    }
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
}

void drawImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
               juce::RectanglePlacement placement)
{
    if (!image.isValid())
        return;
    const auto t = placement.getTransformToFit(image.getBounds().toFloat(), area);
    if (placement.testFlags(juce::RectanglePlacement::fillDestination))
    {
        const juce::Graphics::ScopedSaveState save(g);
        g.reduceClipRegion(area.getSmallestIntegerContainer());
        drawImage(g, image, t);
    }
    else
    {
        drawImage(g, image, t);
    }
}

void drawImageStretched(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (!image.isValid())
        return;
    drawImage(g, image,
              juce::AffineTransform::scale(area.getWidth() / static_cast<float>(image.getWidth()),
                                           area.getHeight() / static_cast<float>(image.getHeight()))
                  .translated(area.getX(), area.getY()));
}
} // namespace vesk::gui
