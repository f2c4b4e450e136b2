#include "look/ImageCopies.h"

#include "look/LiteralDrawing.h"

#include <cmath>
#include <list>
#include <mutex>
#include <vector>

namespace vesk::gui
{
namespace
{
// Mitchell-Netravali (B = C = 1/3): sharp without visible ringing.
float mitchell(float x)
{
    x = std::abs(x);
    constexpr float b = 1.0f / 3.0f, c = 1.0f / 3.0f;
    if (x < 1.0f)
        return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6.0f;
    if (x < 2.0f)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
                (8 * b + 24 * c)) /
               6.0f;
    return 0.0f;
}

struct Tap
{
    int first = 0;
    std::vector<float> weights;
};

// Filter taps for each output sample of one axis.
std::vector<Tap> makeTaps(int sourceSize, int destSize)
{
    const float ratio = static_cast<float>(sourceSize) / static_cast<float>(destSize);
    const float stretch = juce::jmax(1.0f, ratio); // widen the filter when shrinking
    const float support = 2.0f * stretch;

    std::vector<Tap> taps(static_cast<size_t>(destSize));
    for (int i = 0; i < destSize; ++i)
    {
        const float centre = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::floor(centre + support));
        auto& tap = taps[static_cast<size_t>(i)];
        tap.first = first;
        float sum = 0.0f;
        for (int s = first; s <= last; ++s)
        {
            const float w = mitchell((static_cast<float>(s) - centre) / stretch);
            tap.weights.push_back(w);
            sum += w;
        }
        for (auto& w : tap.weights)
            w /= sum;
    }
    return taps;
}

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

juce::Image resampleImage(const juce::Image& source, int width, int height)
{
    const auto argb = source.convertedToFormat(juce::Image::ARGB);
    const int sw = argb.getWidth(), sh = argb.getHeight();
    bool alpha = false; // an image that is opaque everywhere gets an RGB copy, which blits

    // Premultiplied floats, as the framework stores its pixels.
    std::vector<float> pixels(static_cast<size_t>(sw * sh * 4));
    {
        const juce::Image::BitmapData in(argb, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
            {
                const auto* p = reinterpret_cast<const juce::PixelARGB*>(in.getPixelPointer(x, y));
                alpha = alpha || p->getAlpha() < 255;
                float* f = pixels.data() + (y * sw + x) * 4;
                f[0] = p->getAlpha();
                f[1] = p->getRed();
                f[2] = p->getGreen();
                f[3] = p->getBlue();
            }
    }

    // Horizontal pass.
    const auto columns = makeTaps(sw, width);
    std::vector<float> mid(static_cast<size_t>(width * sh * 4));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto& tap = columns[static_cast<size_t>(x)];
            float* acc = mid.data() + (y * width + x) * 4;
            for (size_t k = 0; k < tap.weights.size(); ++k)
            {
                const int sx = juce::jlimit(0, sw - 1, tap.first + static_cast<int>(k));
                const float* p = pixels.data() + (y * sw + sx) * 4;
                for (int c = 0; c < 4; ++c)
                    acc[c] += tap.weights[k] * p[c];
            }
        }

    // Vertical pass, clamped so that colour never exceeds alpha.
    const auto rows = makeTaps(sh, height);
    juce::Image out(alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    juce::Image::BitmapData dest(out, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto& tap = rows[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x)
        {
            float acc[4] = {};
            for (size_t k = 0; k < tap.weights.size(); ++k)
            {
                const int sy = juce::jlimit(0, sh - 1, tap.first + static_cast<int>(k));
                const float* p = mid.data() + (sy * width + x) * 4;
                for (int c = 0; c < 4; ++c)
                    acc[c] += tap.weights[k] * p[c];
            }
            const float a = alpha ? juce::jlimit(0.0f, 255.0f, acc[0]) : 255.0f;
            auto channel = [a](float v) { return static_cast<juce::uint8>(juce::jlimit(0.0f, a, v) + 0.5f); };
            juce::PixelARGB pixel;
            pixel.setARGB(static_cast<juce::uint8>(a + 0.5f), channel(acc[1]), channel(acc[2]),
                          channel(acc[3]));
            if (alpha)
                reinterpret_cast<juce::PixelARGB*>(dest.getPixelPointer(x, y))->set(pixel);
            else
                reinterpret_cast<juce::PixelRGB*>(dest.getPixelPointer(x, y))->set(pixel);
        }
    }
    return out;
}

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

    list.push_front({image, width, height, resampleImage(image, width, height)});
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

    // Without rotation the copy lands 1:1 on device pixels and low quality makes the renderer
    // blit it at the nearest whole pixel; a turning knob still needs interpolation.
    g.setImageResamplingQuality(isRotationFree(imageToUser) ? juce::Graphics::lowResamplingQuality
                                                            : juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(copy, copyToImage.followedBy(imageToUser));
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
