/*
 * Holds the float buffers the art is computed in, and turns them into 8-bit JUCE images and PNG
 * files. Planes are single-channel and can be sampled and blurred; canvases hold colour that is
 * not multiplied by alpha, which is how over combines it. toImage is the step where values are
 * dithered, rounded and premultiplied. The measuring functions at the end work on finished images
 * and reduce them to one number.
 */
#include "Raster.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace vesk::tools
{

Plane::Plane(int w, int h, float fill)
    : width(w), height(h), v(static_cast<size_t>(w) * static_cast<size_t>(h), fill)
{
}

float Plane::clamped(int x, int y) const noexcept
{
    // Coordinates outside repeat the border. The plane must have at least one pixel, as std::clamp
    // needs its lower bound not to exceed the upper.
    return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

float Plane::bilinear(float x, float y) const noexcept
{
    // Samples sit on whole coordinates, so (2.25, 5) mixes 75 percent of column 2 with 25 percent
    // of column 3 in row 5. floor keeps the fractions in range for negative positions.
    const auto x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const auto fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto top = lerp(clamped(x0, y0), clamped(x0 + 1, y0), fx);
    const auto bottom = lerp(clamped(x0, y0 + 1), clamped(x0 + 1, y0 + 1), fx);
    return lerp(top, bottom, fy);
}

Canvas::Canvas(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * static_cast<size_t>(h)) {}

void gaussianBlur(Plane& plane, float sigma)
{
    if (sigma <= 0.0f)
        return;

    // Three sigma hold nearly the whole bell: sigma 2 gives radius 6 and 13 weights.
    const int radius = static_cast<int>(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
    float sum = 0.0f;

    for (int i = -radius; i <= radius; ++i)
    {
        const auto k = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        kernel[static_cast<size_t>(i + radius)] = k;
        sum += k;
    }

    // Normalising makes up for the cut tails, so a flat plane keeps its level.
    for (auto& k : kernel)
        k /= sum;

    const int w = plane.width, h = plane.height;
    // A Gaussian separates into a pass along rows and one along columns. Results collect here
    // first, because writing back at once would feed blurred values to the next pixels of the same
    // line.
    std::vector<float> line(static_cast<size_t>(std::max(w, h)));

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            float acc = 0.0f;
            for (int i = -radius; i <= radius; ++i)
                acc += kernel[static_cast<size_t>(i + radius)] * plane.at(std::clamp(x + i, 0, w - 1), y);
            line[static_cast<size_t>(x)] = acc;
        }

        for (int x = 0; x < w; ++x)
            plane.at(x, y) = line[static_cast<size_t>(x)];
    }

    for (int x = 0; x < w; ++x)
    {
        for (int y = 0; y < h; ++y)
        {
            float acc = 0.0f;
            for (int i = -radius; i <= radius; ++i)
                acc += kernel[static_cast<size_t>(i + radius)] * plane.at(x, std::clamp(y + i, 0, h - 1));
            line[static_cast<size_t>(y)] = acc;
        }

        for (int y = 0; y < h; ++y)
            plane.at(x, y) = line[static_cast<size_t>(y)];
    }
}

Rgba over(const Rgba& dst, const Rgba& src) noexcept
{
    const float a = src.a + dst.a * (1.0f - src.a);

    if (a <= 0.0f)
        return {};

    // The backdrop counts only where the source lets it through. With both alphas at 0.5 the
    // result has alpha 0.75, of which kd is 0.25, so the source supplies two thirds of the colour.
    const float kd = dst.a * (1.0f - src.a);
    return {(src.r * src.a + dst.r * kd) / a, (src.g * src.a + dst.g * kd) / a,
            (src.b * src.a + dst.b * kd) / a, a};
}

namespace
{
inline int quantise(float v, float d) noexcept
{
    // The dither moves the rounding point by up to half a level: 0.5 is 127.5, which becomes 127
    // when d is negative and 128 otherwise.
    return std::clamp(static_cast<int>(std::floor(v * 255.0f + 0.5f + 0.5f * d)), 0, 255);
}

// Images hold premultiplied colour, and the PNG writer divides it back by alpha, truncating.
// Of the premultiplied values next to the exact one, take the one that survives that best, so
// faint pixels keep their colour in the file (the vein layer must stay one red throughout).
juce::uint8 premultipliedFor(int value, int alpha) noexcept
{
    if (alpha <= 0)
        return 0;

    // For value 200 at alpha 10 this is 7, which reads back as 178. The candidates 6, 7 and 8 give
    // 153, 178 and 204, so 8 wins. The upper bound keeps the result within alpha.
    const int exact = (value * alpha) / 255;
    int best = exact, bestError = 1 << 30;

    for (int p = std::max(0, exact - 1); p <= std::min(alpha, exact + 1); ++p)
    {
        const int error = std::abs(std::min(255, (p * 255) / alpha) - value);

        if (error < bestError)
        {
            bestError = error;
            best = p;
        }
    }

    return static_cast<juce::uint8>(best);
}
} // namespace

juce::Image toImage(const Canvas& canvas, bool withAlpha, uint32_t ditherSeed)
{
    juce::Image image(withAlpha ? juce::Image::ARGB : juce::Image::RGB, canvas.width, canvas.height, true);
    juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < canvas.height; ++y)
    {
        for (int x = 0; x < canvas.width; ++x)
        {
            const auto& c = canvas.at(x, y);
            const auto d = dither(x, y, ditherSeed);
            const auto r = quantise(c.r, d);
            // Other seeds give green and blue their own patterns, so the grain does not move the
            // three channels in step.
            const auto g = quantise(c.g, dither(x, y, ditherSeed + 1U));
            const auto b = quantise(c.b, dither(x, y, ditherSeed + 2U));
            auto* p = data.getPixelPointer(x, y);

            if (withAlpha)
            {
                // Exact 0 and 1 bypass the dither, so clear areas stay clear and solid ones solid.
                // Values between stop at 254, so only full coverage becomes opaque.
                const auto a = c.a <= 0.0f ? 0 : (c.a >= 1.0f ? 255 : std::min(quantise(c.a, d), 254));
                const juce::PixelARGB pixel(static_cast<juce::uint8>(a), premultipliedFor(r, a),
                                            premultipliedFor(g, a), premultipliedFor(b, a));
                reinterpret_cast<juce::PixelARGB*>(p)->set(pixel);
            }
            else
            {
                // Alpha is dropped here, not blended against a backdrop; the colour is stored as
                // it stands.
                reinterpret_cast<juce::PixelRGB*>(p)->setARGB(255, static_cast<juce::uint8>(r),
                                                              static_cast<juce::uint8>(g),
                                                              static_cast<juce::uint8>(b));
            }
        }
    }

    return image;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so an old picture has to go first or the new
    // one would land behind it.
    file.deleteFile();
    juce::FileOutputStream out(file);

    if (!out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream(image, out);
}

float transparentFraction(const juce::Image& image)
{
    if (!image.hasAlphaChannel())
        return 0.0f;

    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    size_t clear = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y))->getAlpha() == 0)
                ++clear;

    return static_cast<float>(clear) / static_cast<float>(image.getWidth() * image.getHeight());
}

float meanAlpha(const juce::Image& image)
{
    // An image without alpha counts as fully opaque, on the same 0 to 255 scale as the result
    // below.
    if (!image.hasAlphaChannel())
        return 255.0f;

    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    double sum = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y))->getAlpha();

    return static_cast<float>(sum / (image.getWidth() * image.getHeight()));
}

float meanLevel(const juce::Image& image)
{
    double sum = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // getPixelAt returns colour with alpha divided out, so it is multiplied back in, as if
            // the image lay on black. The weights add up to 1: opaque white gives 255,
            // half-transparent white about 128.
            sum += c.getFloatAlpha() *
                   (0.2126f * c.getFloatRed() + 0.7152f * c.getFloatGreen() + 0.0722f * c.getFloatBlue());
        }

    return static_cast<float>(255.0 * sum / (image.getWidth() * image.getHeight()));
}

} // namespace vesk::tools
