// vesk-art paints the six editor images from fixed seeds, and look/resources holds what it made.
// On the framework they were made with a new run gives the same files byte for byte. On another
// one the pictures without text still come out pixel for pixel, while the logo's lettering goes
// through the framework's glyph outlines, whose anti-aliased edges may move a little.
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
// How far one picture is from another of the same size, over all four channels of the
// premultiplied pixels (what compositing sees: a nearly clear edge pixel counts little).
struct PixelDifference
{
    int largest = 0;   // in levels of 255
    int differing = 0; // pixels with any channel apart
};

PixelDifference differenceOf(const juce::Image& first, const juce::Image& second)
{
    const auto a = first.convertedToFormat(juce::Image::ARGB),
               b = second.convertedToFormat(juce::Image::ARGB);
    PixelDifference d;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly),
        db(b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = *reinterpret_cast<const juce::PixelARGB*>(da.getPixelPointer(x, y));
            const auto pb = *reinterpret_cast<const juce::PixelARGB*>(db.getPixelPointer(x, y));
            const int apart =
                std::max({std::abs(pa.getAlpha() - pb.getAlpha()), std::abs(pa.getRed() - pb.getRed()),
                          std::abs(pa.getGreen() - pb.getGreen()), std::abs(pa.getBlue() - pb.getBlue())});
            d.largest = std::max(d.largest, apart);
            d.differing += apart > 0 ? 1 : 0;
        }
    return d;
}

struct ArtImage
{
    const char* name;
    bool drawsText;
};

const ArtImage artImages[] = {{"bg-stone.png", false},   {"bg-veins.png", false}, {"knob.png", false},
                              {"knob-small.png", false}, {"logo.png", true},      {"corridor.png", false}};

// On another framework, text may differ by this much. On JUCE 8.0.12 the logo differs by at most
// 2 levels on 2,236 of its 272,300 pixels (0.8 %), all on the edges of the letters; a change of the
// lettering itself (its kerning moved by a twentieth) gives 217 levels on 13 %.
constexpr int textLevels = 4;
constexpr double textPixelShare = 0.02;
} // namespace

TEST(ArtImages, RegeneratedAsCommitted)
{
    juce::TemporaryFile folderName;
    const auto dir = folderName.getFile();
    ASSERT_TRUE(dir.createDirectory());

    juce::ChildProcess art;
    ASSERT_TRUE(art.start(juce::StringArray{VESK_ART_BIN, dir.getFullPathName()}));
    const auto output = art.readAllProcessOutput();
    ASSERT_TRUE(art.waitForProcessToFinish(120000));
    ASSERT_EQ(art.getExitCode(), 0u) << output;

    const juce::File committed(VESK_ART_COMMITTED_DIR);
    for (const auto& image : artImages)
    {
        SCOPED_TRACE(image.name);
        const auto made = dir.getChildFile(image.name), expected = committed.getChildFile(image.name);
        if (VESK_ART_MADE_ON_THIS_FRAMEWORK)
        {
            EXPECT_TRUE(made.hasIdenticalContentTo(expected)) << "regenerate look/resources with vesk-art";
            continue;
        }
        const auto a = juce::ImageFileFormat::loadFrom(made), b = juce::ImageFileFormat::loadFrom(expected);
        ASSERT_TRUE(a.isValid() && b.isValid());
        ASSERT_EQ(a.getBounds(), b.getBounds());
        const auto difference = differenceOf(a, b);
        const auto share = difference.differing / static_cast<double>(a.getWidth() * a.getHeight());
        if (image.drawsText)
        {
            EXPECT_LE(difference.largest, textLevels);
            EXPECT_LE(share, textPixelShare);
        }
        else
        {
            EXPECT_EQ(difference.differing, 0);
        }
        RecordProperty(image.name, (juce::String(difference.differing) + " pixels apart, by at most " +
                                    juce::String(difference.largest) + " levels")
                                       .toStdString());
    }
}
