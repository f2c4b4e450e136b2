// The whole paint as the user sees it: probes where the drawing is fixed, and the fast drawing
// against the literal one on a busy editor.
#include "EditorFixture.h"
#include "ImageDifference.h"
#include "UiDriver.h"
#include "look/LiteralDrawing.h"

#include <functional>

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
juce::Image snapshot(DelayEditor& e, float scale = 1.0f)
{
    return e.createComponentSnapshot(e.getLocalBounds(), true, scale);
}

} // namespace

using EditorPaint = EditorFixture;

TEST_F(EditorPaint, MenuMarkTurnsRedWhileTheMouseIsOverTheLogo)
{
    auto& e = open();
    EXPECT_EQ(snapshot(e).getPixelAt(480, 94), juce::Colour(0xff828385));
    e.getLogoButton().mouseEnter(syntheticMouseEvent(e.getLogoButton(), {50, 50}));
    EXPECT_EQ(snapshot(e).getPixelAt(480, 94), juce::Colour(0xffe8101c));
    e.getLogoButton().mouseExit(syntheticMouseEvent(e.getLogoButton(), {50, 50}));
    EXPECT_EQ(snapshot(e).getPixelAt(480, 94), juce::Colour(0xff828385));
}

TEST_F(EditorPaint, TapeDiagramShowsOnlyTheRepeatsThatAreHeard)
{
    // At 300 ms the second repeat of the upper row stands at x 112, its bar from y 432 to 470.
    auto barAt = [&](float feedback, bool pingPong)
    {
        setPlain("feedback", feedback);
        setPlain("pingpong", pingPong ? 1.0f : 0.0f);
        auto& e = open();
        processor.displayDelayMs = 300.0f;
        const auto image = snapshot(e);
        const auto upper = image.getPixelAt(112, 450), lower = image.getPixelAt(112, 490);
        return std::pair{upper.getRed() > upper.getGreen() + 60, lower.getRed() > lower.getGreen() + 60};
    };
    EXPECT_EQ(barAt(0.0f, false), std::pair(false, false)) << "feedback 0: only the first repeat";
    EXPECT_EQ(barAt(100.0f, false), std::pair(true, true));
    EXPECT_EQ(barAt(100.0f, true), std::pair(false, true)) << "ping-pong: even repeats on the lower row only";
}

TEST_F(EditorPaint, FastDrawingMatchesTheLiteralDrawingOnABusyEditor)
{
    setPlain("feedback", 80);
    setPlain("pingpong", 1);
    setPlain("mix", 45);
    for (const float scale : {1.0f, 1.25f, 1.5f})
    {
        processor.machineSettings.uiScale = scale;
        auto& e = open();
        e.stopTicking();
        processor.onsetLevel = 0.8f;
        for (int tick = 0; tick < 30; ++tick)
        {
            if (tick == 0)
                ++processor.onsetCount;
            processor.inputPeaks[0] = processor.inputPeaks[1] = 0.5f;
            processor.outputPeaks[0] = processor.outputPeaks[1] = 0.6f;
            e.advanceAnimation(0.025f);
            if (tick == 20)
                snapshot(e, scale); // the caches fill here; the last ticks renew parts of them
        }
        ASSERT_FALSE(e.getEchoAnimation().particles.empty());

        const auto fast = snapshot(e, scale);

        // What the parts kept from tick to tick is what painting them afresh gives.
        std::function<void(juce::Component&)> invalidateAll = [&](juce::Component& c)
        {
            if (auto* cache = c.getCachedComponentImage())
                cache->invalidateAll();
            for (auto* child : c.getChildren())
                invalidateAll(*child);
        };
        invalidateAll(e);
        const auto afresh = snapshot(e, scale);
        const auto [kept, keptP99] = compareImages(fast, afresh);
        EXPECT_EQ(keptP99, 0) << scale;
        EXPECT_LT(kept, 0.01) << scale;

        setLiteralDrawing(true);
        const auto literal = snapshot(e, scale);
        setLiteralDrawing(false);

        const auto [mean, p99] = compareImages(fast, literal);
        // Measured about 0.5 levels mean and 10 at the 99th percentile (of 255): the remaining
        // differences are image edges on whole pixels and aliasing in the literal knob images.
        EXPECT_LT(mean, 1.5) << scale;
        EXPECT_LE(p99, 20) << scale;
        std::cout << "scale " << scale << ": mean " << mean << ", 99th percentile " << p99 << "\n";
    }
}
