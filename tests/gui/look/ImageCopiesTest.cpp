// The resampled copies: made once per image and size, and drawing with them looks like drawing
// the images literally, within a stated tolerance.
#include "ImageDifference.h"
#include "look/DrawingKit.h"
#include "look/ImageResampler.h"
#include "look/KnobLook.h"
#include "look/LiteralDrawing.h"

#include <gtest/gtest.h>

using namespace vesk::gui;
using namespace vesk::test;

namespace
{
// The image-heavy part of the editor: background layers, logo and knobs at several angles.
juce::Image drawScene(float scale, bool copies)
{
    setLiteralDrawing(!copies);
    juce::Image image(juce::Image::ARGB, juce::roundToInt(960 * scale), juce::roundToInt(640 * scale), true);
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        drawBackground(g, {0, 0, 960, 640}, 0.6f, 2.0);
        drawLogoGlow(g, {385, 4, 190, 92}, 0.3f);
        const float positions[] = {0.0f, 0.13f, 0.5f, 0.77f, 1.0f};
        for (int i = 0; i < 5; ++i)
        {
            KnobLook::drawKnob(g, {40 + i * 150, 200, 126, 126},
                               {positions[i], 3.9269910f, 8.6393800f, true});
            KnobLook::drawKnob(g, {75 + i * 150, 420, 56, 56}, {positions[i], 3.9269910f, 8.6393800f, false});
        }
    }
    setLiteralDrawing(false);
    return image;
}

} // namespace

TEST(ImageCopies, OneCopyPerImageAndSizeKeptForTheProcess)
{
    juce::Image source(juce::Image::ARGB, 200, 100, true);
    source.getPixelData(); // keep a stable identity
    const auto a = resampledCopy(source, 50, 25);
    const auto b = resampledCopy(source, 50, 25);
    const auto c = resampledCopy(source, 51, 25);
    EXPECT_EQ(a.getPixelData(), b.getPixelData());
    EXPECT_NE(a.getPixelData(), c.getPixelData());
    EXPECT_EQ(c.getWidth(), 51);
    EXPECT_EQ(c.getHeight(), 25);
}

TEST(ImageCopies, ShrinkingAveragesInsteadOfAliasing)
{
    // A one-pixel checkerboard shrunk 8 times is a flat mid grey, not a pattern.
    juce::Image checker(juce::Image::RGB, 256, 256, false);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            checker.setPixelAt(x, y, (x + y) % 2 == 0 ? juce::Colours::white : juce::Colours::black);
    const auto small = ImageResampler::resample(checker, 32, 32);
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x)
            ASSERT_NEAR(small.getPixelAt(x, y).getRed(), 128, 2) << x << "," << y;
    EXPECT_FALSE(small.hasAlphaChannel());

    // Premultiplied: a transparent border does not darken the edge of an opaque colour.
    juce::Image spot(juce::Image::ARGB, 64, 64, true);
    spot.clear({16, 16, 32, 32}, juce::Colours::red);
    const auto shrunk = ImageResampler::resample(spot, 16, 16);
    EXPECT_EQ(shrunk.getPixelAt(4, 8).getRed(), 255);
    EXPECT_EQ(shrunk.getPixelAt(8, 8), juce::Colours::red);
}

TEST(ImageCopies, DrawingWithCopiesMatchesTheLiteralDrawing)
{
    for (float scale : {1.0f, 1.5f})
    {
        const auto d = compareImages(drawScene(scale, true), drawScene(scale, false));
        // Measured: mean 1.2 / 0.8 levels, 99th percentile 18 / 12 levels (of 255) at 100 / 150 %.
        // What remains is at sharp edges: the copy sits on the nearest whole pixel, and the
        // literal drawing aliases where it shrinks a knob image.
        EXPECT_LT(d.mean, 1.5) << scale;
        EXPECT_LE(d.p99, 20) << scale;
    }
}
