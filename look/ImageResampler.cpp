/*
 * Resizes an image in two passes, one per axis, on premultiplied floats. Taps works out beforehand
 * which source pixels feed each result column and row, and with what weight. For every result row,
 * resample fetches the source rows through a small ring of converted rows, weightedSum blends them
 * into one row still as wide as the source, and horizontalSum turns that row into result pixels.
 * Whether the result carries alpha is settled by a scan before the first pixel is written.
 */
#include "look/ImageResampler.h"

#include "engine/InstructionSets.h"

#include <cmath>
#include <vector>

#if VESK_HAS_SSE2
#include <xmmintrin.h>
#endif

namespace vesk::gui
{
namespace
{
// Mitchell-Netravali (B = C = 1/3): sharp without visible ringing.
float mitchell(float x)
{
    // Two cubic pieces that meet at x = 1, where both give 1/18; the peak at 0 is 8/9. Between
    // about 1.14 and 2 the weight is slightly negative, -0.035 at 1.5, so a filtered value can
    // overshoot the range of its sources.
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
        // Shrinking widens the filter, enlarging leaves it four taps wide. 512 to 50 gives ratio
        // 10.24 and support 20.48, so result 0, centred on 4.62, takes samples -15 to 25, 41 taps.
        const float ratio = static_cast<float>(sourceSize) / static_cast<float>(resultSize);
        const float stretch = juce::jmax(1.0f, ratio);
        const float support = 2.0f * stretch;
        for (int i = first; i < first + count; ++i)
        {
            // Pixels are matched by their middles, not their left edges, or the result would
            // shift. At 4 to 2, result 0 sits at 0.5, halfway between source 0 and 1.
            const float centre = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
            const int lo = static_cast<int>(std::floor(centre - support)) + 1;
            const int hi = static_cast<int>(std::floor(centre + support));
            start.push_back(static_cast<int>(index.size()));
            length.push_back(hi - lo + 1);
            float sum = 0.0f;
            for (int s = lo; s <= hi; ++s)
            {
                const float w = mitchell((static_cast<float>(s) - centre) / stretch);
                // A sample beyond an edge keeps its own weight and only its index is clamped, so
                // the same index can occur several times in a row.
                index.push_back(juce::jlimit(0, sourceSize - 1, s));
                weight.push_back(w);
                sum += w;
            }
            // The weights of one result are scaled to add up to 1, else a widened filter would
            // brighten the image, roughly tenfold at ratio 10.24.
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

namespace
{
// Σ weights[k] × sources[k][i] for every element i of a row.
void weightedSum(const std::vector<const float*>& sources, const float* weights, float* out, size_t count)
{
    const auto taps = sources.size();
    size_t i = 0;
#if VESK_HAS_SSE2
    for (; i + 4 <= count; i += 4)
    {
        __m128 acc = _mm_setzero_ps();
        for (size_t k = 0; k < taps; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(weights[k]), _mm_loadu_ps(sources[k] + i)));
        _mm_storeu_ps(out + i, acc);
    }
#endif
    for (; i < count; ++i)
    {
        float acc = 0.0f;
        for (size_t k = 0; k < taps; ++k)
            acc += weights[k] * sources[k][i];
        out[i] = acc;
    }
}

// One result pixel (A, R, G, B) from the taps of a vertically filtered row.
void horizontalSum(const Taps& columns, int x, const float* row, float* out)
{
    // x counts from the left of the computed area, as the taps were built, while the indices point
    // into the full source row.
    const int t0 = columns.start[static_cast<size_t>(x)];
    const int t1 = t0 + columns.length[static_cast<size_t>(x)];
#if VESK_HAS_SSE2
    __m128 acc = _mm_setzero_ps();
    for (int k = t0; k < t1; ++k)
        acc = _mm_add_ps(
            acc,
            _mm_mul_ps(_mm_set1_ps(columns.weight[static_cast<size_t>(k)]),
                       _mm_loadu_ps(row + static_cast<size_t>(columns.index[static_cast<size_t>(k)]) * 4)));
    _mm_storeu_ps(out, acc);
#else
    float acc[4] = {};
    for (int k = t0; k < t1; ++k)
    {
        const float w = columns.weight[static_cast<size_t>(k)];
        const float* p = row + static_cast<size_t>(columns.index[static_cast<size_t>(k)]) * 4;
        for (int c = 0; c < 4; ++c)
            acc[c] += w * p[c];
    }
    for (int c = 0; c < 4; ++c)
        out[c] = acc[c];
#endif
}

bool hasTransparency(const juce::Image::BitmapData& data, bool rgb)
{
    if (rgb)
        return false;
    for (int y = 0; y < data.height; ++y)
    {
        const auto* p = reinterpret_cast<const juce::PixelARGB*>(data.getLinePointer(y));
        for (int x = 0; x < data.width; ++x)
            if (p[x].getAlpha() < 255)
                return true;
    }
    return false;
}
} // namespace

juce::Image ImageResampler::resample(const juce::Image& source, int width, int height,
                                     juce::Rectangle<int> area)
{
    // An area reaching outside the result is cut down: {-5, 0, 20, 20} of a 50 x 50 result yields
    // a 15 x 20 image. A width or height of zero or less leaves nothing, so Taps never divides by
    // zero.
    area = area.getIntersection({0, 0, width, height});
    if (!source.isValid() || area.isEmpty())
        return {};

    const auto pixels =
        source.getFormat() == juce::Image::RGB ? source : source.convertedToFormat(juce::Image::ARGB);
    const juce::Image::BitmapData in(pixels, juce::Image::BitmapData::readOnly);
    const bool rgb = pixels.getFormat() == juce::Image::RGB;
    const bool hasAlpha = hasTransparency(in, rgb); // an opaque image gets an RGB copy, which blits
    const int sw = in.width, sh = in.height;
    // The scale comes from the full width and height, so a partial area matches the same part of a
    // complete result.
    const Taps columns(sw, width, area.getX(), area.getWidth());
    const Taps rows(sh, height, area.getY(), area.getHeight());

    // Source rows as floats, each read once: the result rows need them in rising order, so a few
    // kept rows (the widest filter's span) are enough.
    const auto rowFloats = static_cast<size_t>(sw) * 4;
    int span = 1;
    for (int n : rows.length)
        span = juce::jmax(span, n);
    std::vector<std::vector<float>> kept(static_cast<size_t>(span) + 1, std::vector<float>(rowFloats));
    std::vector<int> keptIndex(kept.size(), -1);
    bool unused = false;
    auto sourceRow = [&](int index) -> const float*
    {
        // The source rows behind one result row are consecutive and fewer than the slots, so they
        // never evict each other while `sources` points at them. With 42 slots, row 45 replaces
        // row 3.
        const auto slot = static_cast<size_t>(index) % kept.size();
        if (keptIndex[slot] != index)
        {
            if (rgb)
                readRow<juce::PixelRGB>(in, index, kept[slot].data(), unused);
            else
                readRow<juce::PixelARGB>(in, index, kept[slot].data(), unused);
            keptIndex[slot] = index;
        }
        return kept[slot].data();
    };

    const int dw = area.getWidth(), dh = area.getHeight();
    juce::Image copy(hasAlpha ? juce::Image::ARGB : juce::Image::RGB, dw, dh, false);
    juce::Image::BitmapData dest(copy, juce::Image::BitmapData::writeOnly);
    std::vector<float> column(rowFloats);
    std::vector<const float*> sources;
    for (int y = 0; y < dh; ++y)
    {
        const int s0 = rows.start[static_cast<size_t>(y)];
        sources.clear();
        for (int k = s0; k < s0 + rows.length[static_cast<size_t>(y)]; ++k)
            sources.push_back(sourceRow(rows.index[static_cast<size_t>(k)]));
        weightedSum(sources, rows.weight.data() + s0, column.data(), rowFloats);

        for (int x = 0; x < dw; ++x)
        {
            float p[4];
            horizontalSum(columns, x, column.data(), p);
            // Clamped so that colour never exceeds alpha.
            const float a = hasAlpha ? juce::jlimit(0.0f, 255.0f, p[0]) : 255.0f;
            // Limiting before rounding keeps the cast in range: with a = 100, a value of 103.2
            // becomes 100 and -2 becomes 0.
            auto channel = [a](float v) { return static_cast<juce::uint8>(juce::jlimit(0.0f, a, v) + 0.5f); };
            juce::PixelARGB pixel;
            pixel.setARGB(static_cast<juce::uint8>(a + 0.5f), channel(p[1]), channel(p[2]), channel(p[3]));
            // set overwrites the pixel without blending, so the uncleared memory of the copy never
            // shows.
            if (hasAlpha)
                reinterpret_cast<juce::PixelARGB*>(dest.getPixelPointer(x, y))->set(pixel);
            else
                reinterpret_cast<juce::PixelRGB*>(dest.getPixelPointer(x, y))->set(pixel);
        }
    }
    return copy;
}
} // namespace vesk::gui
