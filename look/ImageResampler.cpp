#include "look/ImageResampler.h"

#include <cmath>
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

// The source samples and weights behind each result sample along one axis, for the results
// first .. first + count - 1. Source indices are clamped to the image, so edges repeat.
struct Taps
{
    std::vector<int> start;  // offset into index / weight per result sample
    std::vector<int> length; // taps per result sample
    std::vector<int> index;
    std::vector<float> weight;

    Taps(int sourceSize, int resultSize, int first, int count)
    {
        const float ratio = static_cast<float>(sourceSize) / static_cast<float>(resultSize);
        const float stretch = juce::jmax(1.0f, ratio);
        const float support = 2.0f * stretch;
        for (int i = first; i < first + count; ++i)
        {
            const float centre = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
            const int lo = static_cast<int>(std::floor(centre - support)) + 1;
            const int hi = static_cast<int>(std::floor(centre + support));
            start.push_back(static_cast<int>(index.size()));
            length.push_back(hi - lo + 1);
            float sum = 0.0f;
            for (int s = lo; s <= hi; ++s)
            {
                const float w = mitchell((static_cast<float>(s) - centre) / stretch);
                index.push_back(juce::jlimit(0, sourceSize - 1, s));
                weight.push_back(w);
                sum += w;
            }
            for (int k = start.back(); k < static_cast<int>(weight.size()); ++k)
                weight[static_cast<size_t>(k)] /= sum;
        }
    }
};

// Premultiplied pixels (as the framework stores them) as four floats (A, R, G, B), one row.
template <typename Pixel> void readRow(const juce::Image::BitmapData& data, int y, float* out, bool& hasAlpha)
{
    for (int x = 0; x < data.width; ++x, out += 4)
    {
        const auto& p = *reinterpret_cast<const Pixel*>(data.getPixelPointer(x, y));
        hasAlpha = hasAlpha || p.getAlpha() < 255;
        out[0] = p.getAlpha();
        out[1] = p.getRed();
        out[2] = p.getGreen();
        out[3] = p.getBlue();
    }
}
} // namespace

juce::Image ImageResampler::resample(const juce::Image& source, int width, int height,
                                     juce::Rectangle<int> area)
{
    area = area.getIntersection({0, 0, width, height});
    if (!source.isValid() || area.isEmpty())
        return {};

    const auto pixels =
        source.getFormat() == juce::Image::RGB ? source : source.convertedToFormat(juce::Image::ARGB);
    const juce::Image::BitmapData in(pixels, juce::Image::BitmapData::readOnly);
    const bool rgb = pixels.getFormat() == juce::Image::RGB;
    const int sw = in.width, sh = in.height;
    const Taps columns(sw, width, area.getX(), area.getWidth());
    const Taps rows(sh, height, area.getY(), area.getHeight());

    // Decode each source row once, only the rows some result row needs.
    std::vector<std::vector<float>> decoded(static_cast<size_t>(sh));
    bool hasAlpha = false;
    for (int index : rows.index)
        if (auto& row = decoded[static_cast<size_t>(index)]; row.empty())
        {
            row.resize(static_cast<size_t>(sw) * 4);
            if (rgb)
                readRow<juce::PixelRGB>(in, index, row.data(), hasAlpha);
            else
                readRow<juce::PixelARGB>(in, index, row.data(), hasAlpha);
        }

    // Vertical pass into one source-wide row, then the horizontal pass into the result row.
    const int dw = area.getWidth(), dh = area.getHeight();
    std::vector<float> column(static_cast<size_t>(sw) * 4);
    std::vector<float> result(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
    for (int y = 0; y < dh; ++y)
    {
        std::fill(column.begin(), column.end(), 0.0f);
        const int s0 = rows.start[static_cast<size_t>(y)];
        for (int k = s0; k < s0 + rows.length[static_cast<size_t>(y)]; ++k)
        {
            const float w = rows.weight[static_cast<size_t>(k)];
            const float* src = decoded[static_cast<size_t>(rows.index[static_cast<size_t>(k)])].data();
            for (size_t i = 0; i < column.size(); ++i)
                column[i] += w * src[i];
        }

        float* out = result.data() + static_cast<size_t>(y) * static_cast<size_t>(dw) * 4;
        for (int x = 0; x < dw; ++x, out += 4)
        {
            float acc[4] = {};
            const int t0 = columns.start[static_cast<size_t>(x)];
            for (int k = t0; k < t0 + columns.length[static_cast<size_t>(x)]; ++k)
            {
                const float w = columns.weight[static_cast<size_t>(k)];
                const float* p =
                    column.data() + static_cast<size_t>(columns.index[static_cast<size_t>(k)]) * 4;
                for (int c = 0; c < 4; ++c)
                    acc[c] += w * p[c];
            }
            for (int c = 0; c < 4; ++c)
                out[c] = acc[c];
        }
    }

    // Clamped so that colour never exceeds alpha.
    juce::Image copy(hasAlpha ? juce::Image::ARGB : juce::Image::RGB, dw, dh, false);
    juce::Image::BitmapData dest(copy, juce::Image::BitmapData::writeOnly);
    const float* p = result.data();
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x, p += 4)
        {
            const float a = hasAlpha ? juce::jlimit(0.0f, 255.0f, p[0]) : 255.0f;
            auto channel = [a](float v) { return static_cast<juce::uint8>(juce::jlimit(0.0f, a, v) + 0.5f); };
            juce::PixelARGB pixel;
            pixel.setARGB(static_cast<juce::uint8>(a + 0.5f), channel(p[1]), channel(p[2]), channel(p[3]));
            if (hasAlpha)
                reinterpret_cast<juce::PixelARGB*>(dest.getPixelPointer(x, y))->set(pixel);
            else
                reinterpret_cast<juce::PixelRGB*>(dest.getPixelPointer(x, y))->set(pixel);
        }
    return copy;
}
} // namespace vesk::gui
