// The panel frame: its card geometry, and closing by Escape, by the margin or by CLOSE.
#include "EditorFixture.h"
#include "UiDriver.h"
#include "panels/AboutPanel.h"
#include "panels/SettingsPanel.h"

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::test;
using namespace vesk::tools;

TEST(OverlayPanel, CardAndContentGeometry)
{
    // The card is centred: (960 - 520) / 2 = 220 and (640 - 290) / 2 = 175. The content lies 30
    // inside its sides, 60 below its top and 68 above its bottom; the button is centred in that
    // lower strip, ending 16 above the card's edge.
    OverlayPanel panel("SETTINGS", 520, 290);
    panel.setSize(960, 640);
    EXPECT_EQ(panel.getCardBounds(), juce::Rectangle<int>(220, 175, 520, 290));
    EXPECT_EQ(panel.getContentBounds(), juce::Rectangle<int>(250, 235, 460, 162));
    EXPECT_EQ(panel.getCloseButton().getBounds(), juce::Rectangle<int>(425, 421, 110, 28));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(panel.isAlwaysOnTop());

    panel.setSize(400, 200); // smaller than the card plus its margins
    // The card gives way to keep a margin of 20 on each side: 400 - 40 = 360 by 200 - 40 = 160.
    // The insets stay the same, leaving a content height of 160 - 60 - 68 = 32.
    EXPECT_EQ(panel.getCardBounds(), juce::Rectangle<int>(20, 20, 360, 160));
    EXPECT_EQ(panel.getContentBounds(), juce::Rectangle<int>(50, 80, 300, 32));
    // Here the card is 20 by 50, less than the insets take, and the content must end at zero
    // instead of a negative size.
    panel.setSize(60, 90);
    EXPECT_EQ(panel.getContentBounds().getWidth(), 0);
    EXPECT_EQ(panel.getContentBounds().getHeight(), 0);
}

TEST(OverlayPanel, EscapeAloneClosesAndIsPassedOnWithoutAHost)
{
    OverlayPanel panel("ABOUT", 500, 450);
    panel.setSize(960, 640);
    // Returning false lets the key travel on to the parent component.
    EXPECT_FALSE(panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey))) << "no onClose: passed on";

    int closes = 0;
    panel.onClose = [&] { ++closes; };
    // Escape with a modifier is a different key press and is not taken, so whoever comes next can
    // still use it.
    EXPECT_FALSE(
        panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE(
        panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE(panel.keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(closes, 1);
}

TEST(OverlayPanel, AClickInTheMarginClosesAndOnTheCardDoesNot)
{
    OverlayPanel panel("ABOUT", 500, 450);
    panel.setSize(960, 640);
    int closes = 0;
    // The callback only counts, so one panel can take all the clicks in turn.
    panel.onClose = [&] { ++closes; };
    click(panel, {400, 300}); // on the card
    EXPECT_EQ(closes, 0);
    // The card covers 230 to 730 across and 95 to 545 down. Its right and bottom edges are
    // exclusive, so 729 would still be on the card, while 730 and 545 are the first points past it
    // and 229 the last before it.
    for (const auto& at : {juce::Point<float>(10, 10), {229, 300}, {730, 300}, {480, 545}})
        click(panel, at);
    EXPECT_EQ(closes, 4);

    panel.getCloseButton().triggerClick();
    // triggerClick() posts its click as a message, so onClose runs only while messages are pumped.
    pumpMessages();
    EXPECT_EQ(closes, 5);
}

TEST(OverlayPanel, ALongTitleEndsInsideTheCard)
{
    OverlayPanel panel("A TITLE FAR TOO LONG FOR THE CARD OF THIS PANEL, REPEATED, REPEATED, REPEATED", 300,
                       200);
    panel.setSize(340, 240);
    const auto image = panel.createComponentSnapshot(panel.getLocalBounds());
    const auto card = panel.getCardBounds();
    // Right of the title row's end the card is its plain body colour.
    const auto beyond = image.getPixelAt(card.getRight() - 12, card.getY() + 34);
    EXPECT_LT(beyond.getBrightness(), 0.2f);
}

TEST(AboutPanel, TheManualsAddressIsWrittenWholeInItsBand)
{
    AboutPanel panel;
    panel.setSize(960, 640);
    const auto band = AboutPanel::bandsFor(panel.getContentBounds()).manual.toNearestInt();
    const auto image = panel.createComponentSnapshot(panel.getLocalBounds());

    // The text's extent: a line squeezed to fit (an address too long for the band) would reach
    // both of its ends.
    int left = band.getRight(), right = band.getX(), lit = 0;
    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.4f)
            {
                ++lit;
                left = juce::jmin(left, x);
                right = juce::jmax(right, x);
            }
    // Without any lit pixel the two gap checks below would pass on the starting bounds, so this
    // one has to establish that there is text.
    EXPECT_GT(lit, 200) << "no text in the band";
    EXPECT_GE(left - band.getX(), 10);
    EXPECT_GE(band.getRight() - right, 10);
    EXPECT_TRUE(juce::String(AboutPanel::manualLine).endsWith("/docs/manual.md")) << AboutPanel::manualLine;
}

TEST(AboutPanel, BandsAtTheDesignSizeAndShrinkingFromTheBottom)
{
    AboutPanel panel;
    panel.setSize(960, 640);
    EXPECT_EQ(panel.getCardBounds(), juce::Rectangle<int>(230, 95, 500, 450));
    const auto content = panel.getContentBounds();
    EXPECT_EQ(content, juce::Rectangle<int>(260, 155, 440, 322));

    const auto b = AboutPanel::bandsFor(content);
    // The logo is centred across the content and reaches 6.5 above its top, 148.5 against 155; its
    // box also overlaps the version row by 2.5. The rows below follow one another down to 391 + 86
    // = 477, the content's bottom.
    EXPECT_EQ(b.logo, juce::Rectangle<float>(355.0f, 148.5f, 250.0f, 121.0f));
    EXPECT_EQ(b.version, juce::Rectangle<float>(260, 267, 440, 22));
    EXPECT_EQ(b.manual, juce::Rectangle<float>(260, 297, 440, 22));
    EXPECT_FLOAT_EQ(b.dividerY, 327.0f);
    EXPECT_EQ(b.description, juce::Rectangle<float>(260, 341, 440, 44));
    EXPECT_EQ(b.legal, juce::Rectangle<float>(260, 391, 440, 86));

    // Measured from the content's top, the version row ends at 134 and fits into 150, while the
    // description would only begin at 186.
    const auto small = AboutPanel::bandsFor({0, 0, 440, 150});
    EXPECT_FLOAT_EQ(small.description.getHeight(), 0.0f) << "the lower bands go first";
    EXPECT_FLOAT_EQ(small.legal.getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(small.version.getHeight(), 22.0f);
    // Even the version row has no room in a height of 10; heights stop at zero and do not turn
    // negative.
    const auto tiny = AboutPanel::bandsFor({0, 0, 440, 10});
    EXPECT_FLOAT_EQ(tiny.version.getHeight(), 0.0f);
    EXPECT_GE(tiny.legal.getHeight(), 0.0f);
}
