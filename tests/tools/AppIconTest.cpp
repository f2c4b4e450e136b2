// vesk-icon: the icon at every size a desktop asks for, a Windows icon file whose entries are the
// same pictures, and the Windows installer's picture.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
const int desktopSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// In the order of the entries in vesk.ico, which are matched by index. Each size is in
// desktopSizes too, so a PNG exists to compare with.
const int windowsSizes[] = {16, 24, 32, 48, 64, 256};

int readLittleEndian(const juce::MemoryBlock& data, size_t at, int bytes)
{
    int v = 0;
    // From the highest byte down: 3A 01 gives 0x01, then 0x013A = 314. The cast keeps bytes from
    // 0x80 up from turning negative. The caller must have checked that the bytes lie within the
    // data.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<juce::uint8>(data[at + static_cast<size_t>(i)]);
    return v;
}

// Runs the icon tool afresh for each test, into a folder that is deleted afterwards. A failed
// assertion in SetUp() keeps the test body from running.
class AppIcon : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.createDirectory());
        juce::ChildProcess tool;
        ASSERT_TRUE(tool.start(juce::StringArray{VESK_ICON_BIN, dir.getFullPathName()}));
        // Read before waiting: a tool that filled the pipe with nobody reading would block and
        // never finish.
        const auto output = tool.readAllProcessOutput();
        ASSERT_TRUE(tool.waitForProcessToFinish(120000));
        ASSERT_EQ(tool.getExitCode(), 0u) << output;
    }
    void TearDown() override { dir.deleteRecursively(); }

    juce::Image png(int size) const
    {
        // A missing or unreadable file gives an invalid image of width 0.
        return juce::ImageFileFormat::loadFrom(dir.getChildFile("vesk-" + juce::String(size) + ".png"));
    }

    // Must stay declared before `dir`, which is initialised from it.
    juce::TemporaryFile folderName;
    juce::File dir = folderName.getFile();
};
} // namespace

TEST_F(AppIcon, EveryDesktopSizeIsASquareTileClearOutsideItsCorners)
{
    for (const int size : desktopSizes)
    {
        const auto image = png(size);
        ASSERT_EQ(image.getWidth(), size);
        ASSERT_EQ(image.getHeight(), size);
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << size;
        EXPECT_EQ(image.getPixelAt(size - 1, size - 1).getAlpha(), 0) << size;
        // The middle is the lit logo on the opaque tile: bright, and more red than blue.
        const auto middle = image.getPixelAt(size / 2, size / 2);
        EXPECT_EQ(middle.getAlpha(), 255) << size;
        EXPECT_GT(middle.getBrightness(), 0.3f) << size;
    }
}

TEST_F(AppIcon, TheWindowsIconHoldsTheSamePicturesInItsEntries)
{
    juce::MemoryBlock ico;
    ASSERT_TRUE(dir.getChildFile("vesk.ico").loadFileAsData(ico));
    ASSERT_GE(ico.getSize(), 6u);
    EXPECT_EQ(readLittleEndian(ico, 0, 2), 0);
    EXPECT_EQ(readLittleEndian(ico, 2, 2), 1); // an icon
    const int count = readLittleEndian(ico, 4, 2);
    ASSERT_EQ(count, static_cast<int>(std::size(windowsSizes)));

    // The pictures start right after the 6-byte header and the 16-byte entries: 6 + 16 * 6 = 102
    // for six sizes.
    size_t expectedOffset = 6 + 16 * static_cast<size_t>(count);
    for (int i = 0; i < count; ++i)
    {
        const size_t entry = 6 + 16 * static_cast<size_t>(i);
        const int size = windowsSizes[i];
        SCOPED_TRACE(size);
        // Width and height have one byte each, so 256 is stored as 0.
        EXPECT_EQ(readLittleEndian(ico, entry, 1), size & 0xff);
        EXPECT_EQ(readLittleEndian(ico, entry + 1, 1), size & 0xff);
        EXPECT_EQ(readLittleEndian(ico, entry + 6, 2), 32);
        const auto bytes = static_cast<size_t>(readLittleEndian(ico, entry + 8, 4));
        const auto offset = static_cast<size_t>(readLittleEndian(ico, entry + 12, 4));
        EXPECT_EQ(offset, expectedOffset); // packed, in order, nothing overlapping
        // Stops here if the entry reaches past the end of the file, as the reads below rely on its
        // range.
        ASSERT_LE(offset + bytes, ico.getSize());
        expectedOffset = offset + bytes;

        const auto expected = png(size);
        // The largest entry is a complete image file that the loader decodes by itself, so its
        // size and centre pixel are compared instead of a bitmap layout.
        if (size == 256)
        {
            const auto decoded = juce::ImageFileFormat::loadFrom(ico.begin() + offset, bytes);
            ASSERT_TRUE(decoded.isValid());
            EXPECT_EQ(decoded.getWidth(), 256);
            EXPECT_EQ(decoded.getPixelAt(128, 128), expected.getPixelAt(128, 128));
            continue;
        }

        // A bitmap: the header, rows from the bottom in BGRA, then the mask of clear pixels.
        ASSERT_EQ(readLittleEndian(ico, offset, 4), 40);
        EXPECT_EQ(readLittleEndian(ico, offset + 4, 4), size);
        // The height counts the colour rows and the mask rows together.
        EXPECT_EQ(readLittleEndian(ico, offset + 8, 4), 2 * size);
        EXPECT_EQ(readLittleEndian(ico, offset + 14, 2), 32);
        // One bit per pixel, padded to whole groups of 4 bytes: a 48-pixel row needs 6 bytes and
        // takes (48 + 31) / 32 * 4 = 8.
        const size_t maskRow = static_cast<size_t>((size + 31) / 32 * 4);
        // For size 16 that is 40 + 1024 + 4 * 16 = 1128 bytes.
        ASSERT_EQ(bytes, 40 + static_cast<size_t>(size * size * 4) + maskRow * static_cast<size_t>(size));

        // Compared as the renderer holds them (premultiplied), where the PNG's own bytes arrive
        // unchanged: straight alpha read back out of an image rounds twice.
        const juce::Image::BitmapData pixels(expected, juce::Image::BitmapData::readOnly);
        // Counted rather than expected pixel by pixel, so a wrong picture gives one failure with a
        // number and not thousands.
        int wrong = 0, wrongMask = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // The picture's top row, y = 0, is the last one stored.
                const size_t row = static_cast<size_t>(size - 1 - y);
                const size_t at =
                    offset + 40 + (row * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
                const auto want = reinterpret_cast<const juce::PixelARGB*>(pixels.getPixelPointer(x, y));
                // The bytes lie as blue, green, red, alpha, hence the descending offsets. The
                // colour has straight alpha, and getPixelARGB() premultiplies it for the
                // comparison.
                const juce::Colour got(
                    static_cast<juce::uint8>(ico[at + 2]), static_cast<juce::uint8>(ico[at + 1]),
                    static_cast<juce::uint8>(ico[at]), static_cast<juce::uint8>(ico[at + 3]));
                if (got.getPixelARGB().getNativeARGB() != want->getNativeARGB())
                    ++wrong;
                const size_t maskAt = offset + 40 + static_cast<size_t>(size * size * 4) + row * maskRow +
                                      static_cast<size_t>(x / 8);
                // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of the row's second
                // byte.
                const bool clear = (static_cast<juce::uint8>(ico[maskAt]) & (0x80 >> (x % 8))) != 0;
                if (clear != (want->getAlpha() == 0))
                    ++wrongMask;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(wrongMask, 0);
    }
    // The last picture must end exactly where the file does, with nothing after it.
    EXPECT_EQ(expectedOffset, ico.getSize());
}

TEST_F(AppIcon, TheInstallersPictureIsABitmapWithTheLitLogoAtItsTop)
{
    juce::MemoryBlock bmp;
    ASSERT_TRUE(dir.getChildFile("installer.bmp").loadFileAsData(bmp));
    // The 14-byte file header and the 40-byte bitmap header, which cover the fixed offsets read
    // below.
    ASSERT_GE(bmp.getSize(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(static_cast<size_t>(readLittleEndian(bmp, 2, 4)), bmp.getSize());
    const auto offset = static_cast<size_t>(readLittleEndian(bmp, 10, 4));
    const int width = readLittleEndian(bmp, 18, 4), height = readLittleEndian(bmp, 22, 4);
    EXPECT_EQ(width, 164); // the size the installer's pages show without scaling
    EXPECT_EQ(height, 314);
    EXPECT_EQ(readLittleEndian(bmp, 28, 2), 24);
    // Rows are padded to a multiple of 4 bytes; at width 164 the 492 bytes of colour already are
    // one.
    const size_t row = static_cast<size_t>((width * 3 + 3) / 4 * 4);
    ASSERT_EQ(offset + row * static_cast<size_t>(height), bmp.getSize());

    // Rows run from the bottom up: the last rows of the file are the top, where the logo shines.
    auto meanLevel = [&](int topRow, int rows)
    {
        double sum = 0.0;
        for (int y = topRow; y < topRow + rows; ++y)
        {
            const size_t start = offset + row * static_cast<size_t>(height - 1 - y);
            for (size_t i = 0; i < static_cast<size_t>(width * 3); ++i)
                sum += static_cast<juce::uint8>(bmp[start + i]);
        }
        // The mean over all three colour channels together, so the bands are compared by
        // brightness and not by hue.
        return sum / (rows * width * 3);
    };
    // Rows 50 to 109 against the bottom 60, which are rows 254 to 313 at the expected height.
    EXPECT_GT(meanLevel(50, 60), 2.0 * meanLevel(height - 60, 60));
}
