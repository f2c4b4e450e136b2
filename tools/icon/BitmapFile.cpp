/*
 * Builds the whole file in memory: two headers, then the pixel rows. The sizes written in the
 * headers are worked out beforehand and must match the bytes the loops emit.
 */
#include "BitmapFile.h"

namespace vesk::tools
{
juce::MemoryBlock makeBitmapFile(const juce::Image& image)
{
    constexpr int fileHeaderBytes = 14, infoHeaderBytes = 40;
    constexpr int pixelsPerMetre = 2835; // 72 dots per inch
    const int w = image.getWidth(), h = image.getHeight();
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16, while 164
    // pixels take 492 and need no padding.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const int offset = fileHeaderBytes + infoHeaderBytes;

    // Little-endian throughout, as the stream writes.
    juce::MemoryOutputStream out;
    out.writeByte('B');
    out.writeByte('M');
    out.writeInt(offset + rowBytes * h);
    out.writeInt(0); // reserved
    out.writeInt(offset);

    out.writeInt(infoHeaderBytes);
    out.writeInt(w);
    out.writeInt(h); // positive: the bottom row first
    out.writeShort(1);
    out.writeShort(24);
    out.writeInt(0); // uncompressed
    out.writeInt(rowBytes * h);
    out.writeInt(pixelsPerMetre);
    out.writeInt(pixelsPerMetre);
    out.writeInt(0); // no palette
    out.writeInt(0);

    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = h - 1; y >= 0; --y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Blending over black leaves an opaque colour, so half-transparent white comes out mid
            // grey and clear pixels black.
            const auto c = juce::Colours::black.overlaidWith(pixels.getPixelColour(x, y));
            out.writeByte(static_cast<char>(c.getBlue()));
            out.writeByte(static_cast<char>(c.getGreen()));
            out.writeByte(static_cast<char>(c.getRed()));
        }
        for (int pad = w * 3; pad < rowBytes; ++pad)
            out.writeByte(0);
    }
    return out.getMemoryBlock();
}
} // namespace vesk::tools
