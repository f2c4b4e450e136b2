/*
 * Blends premultiplied 0xAARRGGBB pixels with integer weights in which 256 means "keep all" and
 * each product is shifted down by 8. The composite, blend and darken routines run vector loops
 * over whole blocks and finish the remainder in a scalar loop, so a change to rounding or clamping
 * in one loop must be made in the others, or colours will differ along a row. compositeRow chooses
 * the AVX2 or the four-pixel path at run time. The other functions bring image pixels into word
 * buffers and write finished rows back out.
 */
#include "look/PixelOperations.h"

#include "engine/InstructionSets.h"

#include <cstring>

#if VESK_HAS_SSE2
#include <emmintrin.h>
#endif
#if VESK_CAN_TARGET_AVX2
#include <immintrin.h>
#endif

namespace vesk::gui
{
namespace
{
#if VESK_HAS_SSE2
// Four 16-bit channels of two premultiplied pixels: the renderer's own integer arithmetic.
inline __m128i scaled(__m128i channels, __m128i factor)
{
    // Only the low 16 bits of a product are kept, which is enough because 255 * 256 = 65280 still
    // fits. The shift must be the logical one, since products above 32767 have the top bit set.
    // Example: 200 * 128 = 25600, shifted to 100.
    return _mm_srli_epi16(_mm_mullo_epi16(channels, factor), 8);
}

inline __m128i alphaOf(__m128i channels)
{
    // After widening, alpha is the fourth 16-bit channel of each pixel. The mask 0xff picks index
    // 3 four times, once in the low half and once in the high half, so each pixel gets its own
    // alpha.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xff), 0xff);
}

// `top` over `below`, both premultiplied.
inline __m128i over(__m128i top, __m128i below)
{
    // Subtracting from 256 rather than 255 makes alpha 0 leave `below` exact: 200 * 256 >> 8 is
    // 200. At alpha 255 it leaves 200 * 1 >> 8, which is 0. Premultiplied input keeps the sum
    // within a byte's range.
    return _mm_add_epi16(top, scaled(below, _mm_sub_epi16(_mm_set1_epi16(256), alphaOf(top))));
}
#endif

void compositeFourAtATime(const juce::uint32* stone, const juce::uint32* veins, juce::uint32* out, int width,
                          juce::uint32 keepStone, juce::uint32 veinsWeight, juce::uint32 keepShade) noexcept
{
    int x = 0;
#if VESK_HAS_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i kStone = _mm_set1_epi16(static_cast<short>(keepStone));
    const __m128i wVeins = _mm_set1_epi16(static_cast<short>(veinsWeight));
    const __m128i kShade = _mm_set1_epi16(static_cast<short>(keepShade));
    // Only whole groups of four are taken: at width 10 this handles pixels 0 to 7 and leaves 8 and
    // 9 to the scalar loop. The loads and stores are unaligned, so rows may start at any pixel.
    for (; x + 4 <= width; x += 4)
    {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stone + x));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(veins + x));
        // Interleaving with zero widens bytes to 16 bits to make room for the products. `lo` holds
        // the first two pixels and `hi` the last two.
        __m128i lo =
            over(scaled(_mm_unpacklo_epi8(v, zero), wVeins), scaled(_mm_unpacklo_epi8(s, zero), kStone));
        __m128i hi =
            over(scaled(_mm_unpackhi_epi8(v, zero), wVeins), scaled(_mm_unpackhi_epi8(s, zero), kStone));
        // A factor of 256 would change nothing, so the step is skipped.
        if (keepShade < 256)
        {
            lo = scaled(lo, kShade);
            hi = scaled(hi, kShade);
        }
        // Packing saturates at 255, the counterpart of the jmin in the scalar loop, and puts the
        // pixels back in order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < width; ++x)
    {
        juce::uint32 result = 0xff000000;
        // The veins' alpha is weighted before it is used for coverage, so fainter veins also hide
        // less of the stone.
        const juce::uint32 va = (((veins[x] >> 24) & 0xff) * veinsWeight) >> 8;
        for (int shift = 0; shift < 24; shift += 8)
        {
            // Example with stone 200, keepStone 128, vein 64 at alpha 128, veinsWeight 128 and
            // keepShade 192: the stone becomes 100, the vein 32 and va 64. That gives 32 + (100 *
            // 192 >> 8) = 107, and the shade brings it to 80.
            juce::uint32 c = (((stone[x] >> shift) & 0xff) * keepStone) >> 8;
            c = ((((veins[x] >> shift) & 0xff) * veinsWeight) >> 8) + ((c * (256 - va)) >> 8);
            c = (c * keepShade) >> 8;
            result |= juce::jmin(255u, c) << shift;
        }
        out[x] = result;
    }
}

#if VESK_CAN_TARGET_AVX2
// The same arithmetic on eight pixels at a time, for processors that have it (a glow step
// composites the whole window).
__attribute__((target("avx2"))) inline __m256i scaled8(__m256i channels, __m256i factor)
{
    return _mm256_srli_epi16(_mm256_mullo_epi16(channels, factor), 8);
}

__attribute__((target("avx2"))) inline __m256i over8(__m256i top, __m256i below)
{
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(top, 0xff), 0xff);
    return _mm256_add_epi16(top, scaled8(below, _mm256_sub_epi16(_mm256_set1_epi16(256), alpha)));
}

// The target attribute permits AVX2 instructions in this function alone, so it may be called only
// after the processor check in compositeRow.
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
        // These instructions work within each 128-bit half, so `lo` holds pixels 0, 1, 4, 5 and
        // `hi` 2, 3, 6, 7. The pack below works by halves too, which restores the order without a
        // permute.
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
    // At most seven pixels are left. At width 21, two blocks cover 16 and the remaining 5 go to
    // the narrower routine.
    compositeFourAtATime(stone + x, veins + x, out + x, width - x, keepStone, veinsWeight, keepShade);
}
#endif
} // namespace

void compositeRow(const juce::uint32* stone, const juce::uint32* veins, juce::uint32* out, int width,
                  juce::uint32 keepStone, juce::uint32 veinsWeight, juce::uint32 keepShade) noexcept
{
#if VESK_CAN_TARGET_AVX2
    // The processor is queried once, on the first call; later rows only read the stored answer.
    static const bool withAvx2 = __builtin_cpu_supports("avx2");
    if (withAvx2)
    {
        compositeRowAvx2(stone, veins, out, width, keepStone, veinsWeight, keepShade);
        return;
    }
#endif
    compositeFourAtATime(stone, veins, out, width, keepStone, veinsWeight, keepShade);
}

void blendOver(const juce::uint32* ornaments, juce::uint32* out, int count) noexcept
{
    int x = 0;
#if VESK_HAS_SSE2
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
            // The ornament is already multiplied by its alpha, so it is added as it is: 50 at
            // alpha 128 over 200 gives 50 + 100 = 150.
            const juce::uint32 c =
                ((ornaments[x] >> shift) & 0xff) + ((((out[x] >> shift) & 0xff) * (256 - oa)) >> 8);
            result |= juce::jmin(255u, c) << shift;
        }
        out[x] = result;
    }
}

void storeOpaqueRow(const juce::uint32* row, juce::uint8* dest, int width, int pixelStride) noexcept
{
    int x = 0;
#if !JUCE_MAC && !JUCE_BIG_ENDIAN
    // Here an RGB pixel is the word's three low bytes in memory order: each word is stored whole
    // and the next pixel overwrites its fourth byte; the last pixel takes three bytes only.
    if (pixelStride == 3)
        for (; x + 1 < width; ++x, dest += 3)
            std::memcpy(dest, row + x, 4);
#endif
    for (; x < width; ++x, dest += pixelStride)
    {
        const auto c = row[x];
        // PixelRGB covers three bytes, so with a stride of 4 the fourth byte in the destination
        // keeps its value. The row's own alpha is dropped.
        reinterpret_cast<juce::PixelRGB*>(dest)->setARGB(255, static_cast<juce::uint8>(c >> 16),
                                                         static_cast<juce::uint8>(c >> 8),
                                                         static_cast<juce::uint8>(c));
    }
}

std::vector<juce::uint32> argbPixels(const juce::Image& image, int width, int height, juce::uint32 missing)
{
    // The result has the requested size whatever the image's size, so callers can index it without
    // checks. For an image of 3 x 2 requested as 4 x 3, the last column and last row stay
    // `missing`.
    std::vector<juce::uint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), missing);
    if (!image.isValid())
        return pixels;
    // The conversion guarantees the four-byte premultiplied layout that the PixelARGB cast below
    // depends on.
    const auto argb = image.convertedToFormat(juce::Image::ARGB);
    const juce::Image::BitmapData data(argb, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < juce::jmin(height, data.height); ++y)
        for (int x = 0; x < juce::jmin(width, data.width); ++x)
            pixels[static_cast<size_t>(y * width + x)] =
                reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y))->getNativeARGB();
    return pixels;
}

// `count` is in bytes, not pixels, and alpha bytes are scaled like the rest. `keep` runs from 0 to
// 256: at 141 a byte of 200 becomes 110. `src` and `dest` may be the same pointer, because each
// block is read before it is written.
void darkenBytes(const juce::uint8* src, juce::uint8* dest, int count, juce::uint16 keep) noexcept
{
    int i = 0;
#if VESK_HAS_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(keep));
    for (; i + 16 <= count; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), factor), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), factor), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i)
        dest[i] = static_cast<juce::uint8>((static_cast<juce::uint16>(src[i]) * keep) >> 8);
}
} // namespace vesk::gui
