/*
 * Composes the editor's background into one opaque image at device resolution and redraws that
 * image until something changes. Work is split by how often it is needed: a new size or scale
 * makes draw() rebuild the resampled layers, a new shading only blends them again, and any other
 * paint just copies the picture. Blending goes row by row through a scratch row: darkened stone,
 * veins, top shade, then decorations. compositing therefore depends on the vectors that
 * rebuildLayers() fills, all sized for the same picture.
 */
#include "editor/EditorBackdrop.h"

#include "editor/EditorLayout.h"
#include "look/ImageResampler.h"
#include "look/ImageTable.h"
#include "look/Surfaces.h"

#include <cmath>
#include <cstring>
#include <thread>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VESK_BACKDROP_AVX2 1
#endif

namespace vesk::gui
{
namespace
{
#if defined(__SSE2__) || defined(_M_X64)
// Four 16-bit channels of two premultiplied pixels: the renderer's own integer arithmetic.
inline __m128i scaled(__m128i channels, __m128i factor)
{
    // Factors go up to 256, which leaves a channel unchanged. 255 * 256 still fits 16 unsigned
    // bits, so the low half of the product is enough.
    return _mm_srli_epi16(_mm_mullo_epi16(channels, factor), 8);
}

inline __m128i alphaOf(__m128i channels)
{
    // Copies the highest of each pixel's four lanes, its alpha, into all four.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xff), 0xff);
}

// `top` over `below`, both premultiplied.
inline __m128i over(__m128i top, __m128i below)
{
    // At alpha 0 the factor is 256 and the lower pixel stays as it is; at 255 it is 1, and 255 >>
    // 8 leaves nothing of it. Being premultiplied, the upper pixel is added without another
    // multiplication.
    return _mm_add_epi16(top, scaled(below, _mm_sub_epi16(_mm_set1_epi16(256), alphaOf(top))));
}
#endif

// One row of the stone, darkened by `keepStone` (256 - the black's alpha), with the veins
// weighted by `veinsWeight` (opacity byte + 1) over it, and the top shade (`keepShade`).
// Pixels are premultiplied 0xAARRGGBB.
void compositeRow(const juce::uint32* stone, const juce::uint32* veins, juce::uint32* out, int width,
                  juce::uint32 keepStone, juce::uint32 veinsWeight, juce::uint32 keepShade) noexcept
{
    // For one channel: stone 200 with keepStone 192 gives 150. A vein of 100 with alpha 128 and
    // weight 128 becomes 50 with alpha 64, which leaves 150 * 192 >> 8 = 112 of the stone. The sum
    // 162 with keepShade 128 ends as 81.
    int x = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i zero = _mm_setzero_si128();
    const __m128i kStone = _mm_set1_epi16(static_cast<short>(keepStone));
    const __m128i wVeins = _mm_set1_epi16(static_cast<short>(veinsWeight));
    const __m128i kShade = _mm_set1_epi16(static_cast<short>(keepShade));
    for (; x + 4 <= width; x += 4)
    {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stone + x));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(veins + x));
        __m128i lo =
            over(scaled(_mm_unpacklo_epi8(v, zero), wVeins), scaled(_mm_unpacklo_epi8(s, zero), kStone));
        __m128i hi =
            over(scaled(_mm_unpackhi_epi8(v, zero), wVeins), scaled(_mm_unpackhi_epi8(s, zero), kStone));
        // A factor of 256 would change nothing, so rows without top shade skip the two
        // multiplications.
        if (keepShade < 256)
        {
            lo = scaled(lo, kShade);
            hi = scaled(hi, kShade);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < width; ++x)
    {
        // The vector loops scale the alpha byte along with the colours while this one sets it to
        // 255. The difference has no effect, since storeRow() keeps only the colours.
        juce::uint32 result = 0xff000000;
        // The veins' alpha gets the same weight as their colours, otherwise the pixel would no
        // longer be validly premultiplied.
        const juce::uint32 va = (((veins[x] >> 24) & 0xff) * veinsWeight) >> 8;
        for (int shift = 0; shift < 24; shift += 8)
        {
            juce::uint32 c = (((stone[x] >> shift) & 0xff) * keepStone) >> 8;
            c = ((((veins[x] >> shift) & 0xff) * veinsWeight) >> 8) + ((c * (256 - va)) >> 8);
            c = (c * keepShade) >> 8;
            // Limits the sum as the saturating pack does in the vector loop.
            result |= juce::jmin(255u, c) << shift;
        }
        out[x] = result;
    }
}

#if VESK_BACKDROP_AVX2
// The same arithmetic on eight pixels at a time, for processors that have it (a glow step
// composites the whole window).
__attribute__((target("avx2"))) inline __m256i scaled8(__m256i channels, __m256i factor)
{
    return _mm256_srli_epi16(_mm256_mullo_epi16(channels, factor), 8);
}

__attribute__((target("avx2"))) inline __m256i over8(__m256i top, __m256i below)
{
    // These shuffles work within each 128-bit half, which holds two whole pixels after unpacking,
    // so every pixel receives its own alpha.
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(top, 0xff), 0xff);
    return _mm256_add_epi16(top, scaled8(below, _mm256_sub_epi16(_mm256_set1_epi16(256), alpha)));
}

// Compiled for AVX2 regardless of the target of the surrounding code, so it may run only after the
// processor check in composite().
__attribute__((target("avx2"))) void compositeRowAvx2(const juce::uint32* stone, const juce::uint32* veins,
                                                      juce::uint32* out, int width, juce::uint32 keepStone,
                                                      juce::uint32 veinsWeight,
                                                      juce::uint32 keepShade) noexcept
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i kStone = _mm256_set1_epi16(static_cast<short>(keepStone));
    const __m256i wVeins = _mm256_set1_epi16(static_cast<short>(veinsWeight));
    const __m256i kShade = _mm256_set1_epi16(static_cast<short>(keepShade));
    int x = 0;
    for (; x + 8 <= width; x += 8)
    {
        const __m256i st = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stone + x));
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(veins + x));
        // Unpacking interleaves within the 128-bit halves, and the pack below joins within the
        // same halves, so the pixels return to their order without a permutation.
        __m256i lo = over8(scaled8(_mm256_unpacklo_epi8(v, zero), wVeins),
                           scaled8(_mm256_unpacklo_epi8(st, zero), kStone));
        __m256i hi = over8(scaled8(_mm256_unpackhi_epi8(v, zero), wVeins),
                           scaled8(_mm256_unpackhi_epi8(st, zero), kStone));
        if (keepShade < 256)
        {
            lo = scaled8(lo, kShade);
            hi = scaled8(hi, kShade);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(lo, hi));
    }
    // Hands over the remaining 0 to 7 pixels, which may still include one group of four for SSE2.
    compositeRow(stone + x, veins + x, out + x, width - x, keepStone, veinsWeight, keepShade);
}
#endif

// The decorations over a run of a row.
void blendOrnaments(const juce::uint32* ornaments, juce::uint32* out, int count) noexcept
{
    // Blends in place over a row that is already darkened and shaded, so the decorations keep
    // their full brightness whatever the shading is.
    int x = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4)
    {
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ornaments + x));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i lo = over(_mm_unpacklo_epi8(o, zero), _mm_unpacklo_epi8(p, zero));
        const __m128i hi = over(_mm_unpackhi_epi8(o, zero), _mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < count; ++x)
    {
        const juce::uint32 oa = (ornaments[x] >> 24) & 0xff;
        juce::uint32 result = 0xff000000;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const juce::uint32 c =
                ((ornaments[x] >> shift) & 0xff) + ((((out[x] >> shift) & 0xff) * (256 - oa)) >> 8);
            result |= juce::jmin(255u, c) << shift;
        }
        out[x] = result;
    }
}

// A row of opaque 0xAARRGGBB words into an RGB image's line.
void storeRow(const juce::uint32* row, juce::uint8* dest, int width, int pixelStride) noexcept
{
    int x = 0;
#if !JUCE_MAC && !JUCE_BIG_ENDIAN
    // Here an RGB pixel is the word's three low bytes in memory order: each word is stored whole
    // and the next pixel overwrites its fourth byte; the last pixel takes three bytes only.
    if (pixelStride == 3)
        for (; x + 1 < width; ++x, dest += 3)
            std::memcpy(dest, row + x, 4);
#endif
    // Continues where the fast loop stopped, normally at the last pixel, or handles the whole row
    // for other layouts. PixelRGB puts the channels in the platform's order.
    for (; x < width; ++x, dest += pixelStride)
    {
        const auto c = row[x];
        reinterpret_cast<juce::PixelRGB*>(dest)->setARGB(255, static_cast<juce::uint8>(c >> 16),
                                                         static_cast<juce::uint8>(c >> 8),
                                                         static_cast<juce::uint8>(c));
    }
}

// The pixels of an image as premultiplied 0xAARRGGBB words, row after row.
std::vector<juce::uint32> argbPixels(const juce::Image& image, int width, int height, juce::uint32 missing)
{
    // `missing` fills whatever the image does not cover, including everything when there is no
    // image: transparent for the veins, opaque black for the stone.
    std::vector<juce::uint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), missing);
    if (!image.isValid())
        return pixels;
    const auto argb = image.convertedToFormat(juce::Image::ARGB);
    const juce::Image::BitmapData data(argb, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < juce::jmin(height, data.height); ++y)
        for (int x = 0; x < juce::jmin(width, data.width); ++x)
            pixels[static_cast<size_t>(y * width + x)] =
                reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y))->getNativeARGB();
    return pixels;
}
} // namespace

// Only records the values; the blending waits for the next draw(). The result tells the caller
// whether the picture will differ.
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
        // The translation is zero or negative where the image overflows, so negating it gives the
        // visible part's corner. A 2000 by 1000 image filling a 1000 by 800 design is enlarged to
        // 1600 by 800 and shifted by -300; at scale 2 the cut starts at pixel 600 of 3200.
        const juce::Rectangle<int> visible(-juce::roundToInt(fit.getTranslationX() * scale),
                                           -juce::roundToInt(fit.getTranslationY() * scale), width, height);
        return ImageResampler::resample(image, fullWidth, fullHeight, visible);
    };
    // The two textures on two threads: the first paint waits for this.
    std::thread veinsThread([&] { veins = argbPixels(place(getImage(veinsImage)), width, height, 0); });
    stone = argbPixels(place(getImage(stoneImage)), width, height, 0xff000000);
    // The two threads write different vectors. The worker holds this function's locals by
    // reference, so it must finish before they go away.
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
            // Premultiplied pixels with no alpha have no colour either, so a zero word means that
            // nothing was drawn here.
            if (at(x) == 0)
            {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && at(x) != 0)
                ++x;
            // Decorated pixels 3 to 5 and 9 in a row give runs of length 3 and 1, the second
            // starting 3 words further into `ornaments`. The offset has to be taken before the
            // pixels are appended. Runs come out sorted by row, which composite() relies on.
            spans.push_back({y, start, x - start, ornaments.size()});
            for (int i = start; i < x; ++i)
                ornaments.push_back(at(i));
        }
    row.resize(static_cast<size_t>(width));

    // The top shade, one flat strip per device row, as the background's gradient draws it.
    shade.assign(static_cast<size_t>(height), 0);
    // The black fades linearly to nothing at topShadeDepth, so halfway down about half its alpha
    // is left. Rows below keep 0 and are not shaded.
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
    // Forces blending even if the shading is the same as before, as the new picture has no
    // contents yet.
    composed = false;
}

void EditorBackdrop::composite()
{
    const int width = picture.getWidth(), height = picture.getHeight();
    const juce::Image::BitmapData out(picture, juce::Image::BitmapData::writeOnly);
    // Both factors reach 256 at full strength: no darkening gives 256, and so does a veins byte of
    // 255. A veins byte of 0 gives weight 1, which still shifts every channel down to 0.
    const juce::uint32 keepStone = 256u - shading.darkening;
    const juce::uint32 veinsWeight = static_cast<juce::uint32>(shading.veins) + 1;
    const float scale = layerScale;
    // Rounded inwards, so only rows covered completely are left out. An upper edge at 151.5 device
    // pixels gives 152, and row 151 is still composed.
    const int coveredFrom = static_cast<int>(std::ceil(coveredTop * scale));
    const int coveredTo = static_cast<int>(std::floor(coveredBottom * scale));
#if VESK_BACKDROP_AVX2
    static const bool withAvx2 = __builtin_cpu_supports("avx2");
#endif
    auto span = spans.begin();
    for (int y = 0; y < height; ++y)
    {
        if (y >= coveredFrom && y < coveredTo)
        {
            // The iterator must pass the runs of skipped rows too; left on an earlier row, it
            // would match no later one and the decorations below would be missing. Skipped rows of
            // the picture are never written, so whatever lies over them has to be opaque.
            while (span != spans.end() && span->y == y)
                ++span;
            continue;
        }
        const auto offset = static_cast<size_t>(y) * static_cast<size_t>(width);
        const juce::uint32 keepShade = 256u - shade[static_cast<size_t>(y)];
#if VESK_BACKDROP_AVX2
        if (withAvx2)
            compositeRowAvx2(stone.data() + offset, veins.data() + offset, row.data(), width, keepStone,
                             veinsWeight, keepShade);
        else
#endif
            compositeRow(stone.data() + offset, veins.data() + offset, row.data(), width, keepStone,
                         veinsWeight, keepShade);
        for (; span != spans.end() && span->y == y; ++span)
            blendOrnaments(ornaments.data() + span->offset, row.data() + span->x, span->length);

        storeRow(row.data(), out.getLinePointer(y), width, out.pixelStride);
    }
    // Remembered so that draw() can tell whether the picture still matches the requested shading.
    composedShading = shading;
    composed = true;
}

void EditorBackdrop::draw(juce::Graphics& g, juce::Rectangle<int> designBounds)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Rounded up so that a fractional last pixel is still covered: 801 units at scale 1.25 need
    // 1002 pixels. Only the size of designBounds is used; the picture is drawn at the context's
    // origin.
    const int width = static_cast<int>(std::ceil(static_cast<float>(designBounds.getWidth()) * scale));
    const int height = static_cast<int>(std::ceil(static_cast<float>(designBounds.getHeight()) * scale));
    if (scale != layerScale || picture.getWidth() != width || picture.getHeight() != height)
        rebuildLayers(width, height, scale);
    if (!composed || composedShading != shading)
        composite();

    const juce::Graphics::ScopedSaveState save(g);
    // Images are drawn with the context's current opacity, so an opaque colour is set first. The
    // scaling below maps picture pixels one to one onto device pixels, which makes low resampling
    // quality sufficient.
    g.setColour(juce::Colours::black);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(picture, juce::AffineTransform::scale(1.0f / scale));
}
} // namespace vesk::gui
