#include "IconFile.h"

namespace vesk::tools
{
namespace
{
constexpr int headerBytes = 6;
constexpr int entryBytes = 16;
constexpr int bitmapHeaderBytes = 40;

void put16(juce::MemoryOutputStream& out, int v)
{
    out.writeShort(static_cast<short>(v));
}
void put32(juce::MemoryOutputStream& out, int v)
{
    out.writeInt(v);
}

// A bitmap entry: the header (height counted twice, for the colour and the mask), the colour rows
// from the bottom up in blue, green, red, alpha order with straight alpha, then the 1-bit mask
// (set where the pixel is fully transparent), each of its rows padded to 32 bits.
juce::MemoryBlock bitmapEntry(const juce::Image& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    const int maskRowBytes = ((w + 31) / 32) * 4;

    juce::MemoryOutputStream out;
    put32(out, bitmapHeaderBytes);
    put32(out, w);
    put32(out, 2 * h);
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, 0);  // uncompressed
    put32(out, w * h * 4 + maskRowBytes * h);
    for (int i = 0; i < 4; ++i)
        put32(out, 0); // resolution and palette: unused

    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
        {
            const auto c = pixels.getPixelColour(x, y);
            out.writeByte(static_cast<char>(c.getBlue()));
            out.writeByte(static_cast<char>(c.getGreen()));
            out.writeByte(static_cast<char>(c.getRed()));
            out.writeByte(static_cast<char>(c.getAlpha()));
        }
    for (int y = h - 1; y >= 0; --y)
    {
        juce::HeapBlock<juce::uint8> row(static_cast<size_t>(maskRowBytes), true);
        for (int x = 0; x < w; ++x)
            if (pixels.getPixelColour(x, y).getAlpha() == 0)
                row[x / 8] |= static_cast<juce::uint8>(0x80 >> (x % 8));
        out.write(row.get(), static_cast<size_t>(maskRowBytes));
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock pngEntry(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}
} // namespace

juce::MemoryBlock makeIconFile(const std::vector<juce::Image>& images)
{
    std::vector<juce::MemoryBlock> entries;
    for (const auto& image : images)
        entries.push_back(image.getWidth() < 256 ? bitmapEntry(image) : pngEntry(image));

    // Little-endian throughout, as the stream writes.
    juce::MemoryOutputStream out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, static_cast<int>(images.size()));

    int offset = headerBytes + entryBytes * static_cast<int>(images.size());
    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto& image = images[i];
        // 256 is written as 0: the field is a byte.
        out.writeByte(static_cast<char>(image.getWidth() & 0xff));
        out.writeByte(static_cast<char>(image.getHeight() & 0xff));
        out.writeByte(0); // no palette
        out.writeByte(0); // reserved
        put16(out, 1);    // planes
        put16(out, 32);   // bits per pixel
        put32(out, static_cast<int>(entries[i].getSize()));
        put32(out, offset);
        offset += static_cast<int>(entries[i].getSize());
    }
    for (const auto& entry : entries)
        out.write(entry.getData(), entry.getSize());
    return out.getMemoryBlock();
}
} // namespace vesk::tools
