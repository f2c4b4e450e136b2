// The widgets and looks as drawn: pixel probes where the drawing is fixed, hit testing, and the
// menu metrics.
#include "editor/DelayEditor.h"
#include "look/DrawingKit.h"
#include "look/LiteralDrawing.h"
#include "look/PanelLook.h"
#include "look/Plaque.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using namespace vesk::gui;

namespace
{
// Draws a component with its children and needs no window. The component must have its size first,
// because the image takes its dimensions from it.
juce::Image render(juce::Component& c)
{
    // The image starts fully transparent, so alpha 0 in a test means that nothing was drawn at
    // that pixel.
    juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g(image);
    c.paintEntireComponent(g, false);
    return image;
}

// Brightness of a pixel, 0..255 summed over the colour channels / 3.
int brightness(const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt(x, y);
    return (c.getRed() + c.getGreen() + c.getBlue()) / 3;
}

// Builds a single click without modifiers, with (x, y) in the component's own coordinates. The
// press position equals the current one, so it does not count as a drag.
juce::MouseEvent mouseAt(juce::Component& c, float x, float y)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return {source,
            {x, y},
            {},
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            &c,
            &c,
            juce::Time::getCurrentTime(),
            {x, y},
            juce::Time::getCurrentTime(),
            1,
            false};
}
} // namespace

TEST(Plaque, HitGridSpansTheWholeWidth)
{
    Plaque plaque;
    plaque.items = {"SYNC", "PING-PONG"};
    plaque.setSize(240, 32);
    // Each of the two segments is 120 wide, so 119.9 is still the first and 120.0 already the
    // second. Positions outside the plaque go to the nearest segment: -5 to 0, 400 to 1.
    const std::pair<float, int> cases[] = {{0.0f, 0},   {119.9f, 0}, {120.0f, 1},
                                           {239.0f, 1}, {-5.0f, 0},  {400.0f, 1}};
    for (const auto& [x, index] : cases)
        EXPECT_EQ(plaque.segmentAt(x), index) << x;

    Plaque empty;
    empty.setSize(100, 20);
    // Without items there is no segment width to divide by; the answer is 0. An index of 0
    // therefore does not prove that an item exists.
    EXPECT_EQ(empty.segmentAt(80.0f), 0);
}

TEST(Plaque, DividerBetweenUnlitSegmentsAndALitBody)
{
    Plaque plaque;
    plaque.items = {"SYNC", "PING-PONG"};
    plaque.setSize(240, 32);

    // `isOn` is not set yet, so an empty callback has to mean that both segments are unlit.
    const auto off = render(plaque);
    // x 118 lies just beside the divider and serves as the background to compare with; the margin
    // of 3 asks for a visible difference.
    EXPECT_GT(brightness(off, 120, 16), brightness(off, 118, 16) + 3) << "divider at x 120";
    EXPECT_EQ(brightness(off, 120, 5), brightness(off, 118, 5)) << "the divider starts at y 8";

    bool syncOn = true;
    // The lambda lights segment 0 alone, so one lit neighbour is enough to remove the divider
    // checked below.
    plaque.isOn = [&](int i) { return i == 0 && syncOn; };
    const auto on = render(plaque);
    const auto body = on.getPixelAt(14, 15); // left of the label
    EXPECT_GT(body.getRed(), 120);
    EXPECT_LT(body.getGreen(), 40) << "lit body is red";
    EXPECT_LE(brightness(on, 120, 16), brightness(on, 122, 16) + 1) << "no divider next to a lit segment";
    EXPECT_LT(on.getPixelAt(14, 3).getRed(), body.getRed()) << "the body starts at y 4.5";
}

TEST(Plaque, PressesReportTheSegmentAndNeverToggleAnything)
{
    Plaque plaque;
    plaque.items = {"SYNC", "PING-PONG"};
    plaque.setSize(240, 32);
    std::vector<int> pressed;
    plaque.mouseDown(mouseAt(plaque, 200.0f, 10.0f)); // no callback: only repaints
    plaque.onClick = [&](int i) { pressed.push_back(i); };
    plaque.mouseDown(mouseAt(plaque, 10.0f, 10.0f));
    plaque.mouseDown(mouseAt(plaque, 200.0f, 10.0f));
    // The press made before the callback was set is not delivered later. The two after it arrive
    // in order, from the left and the right half.
    EXPECT_EQ(pressed, (std::vector<int>{0, 1}));
}

TEST(PanelLook, ToggleThumbSitsLeftWhenOffAndRightWhenOn)
{
    // Declared before the toggle, so the look outlives it. The toggle also lets go of it at the
    // end of the test.
    PanelLook look;
    juce::ToggleButton toggle("Show tooltips");
    toggle.setLookAndFeel(&look);
    toggle.setSize(300, 34);

    const auto off = render(toggle);
    // The probes lie 18 pixels apart at mid height. When off, the thumb covers x 267 and the bare
    // track shows at 285; when on, the two swap.
    EXPECT_EQ(off.getPixelAt(267, 17), midColour);
    EXPECT_EQ(off.getPixelAt(285, 17), juce::Colour(0xff26262a));

    // dontSendNotification changes the state without calling listeners; the drawing reads just the
    // state.
    toggle.setToggleState(true, juce::dontSendNotification);
    const auto on = render(toggle);
    EXPECT_EQ(on.getPixelAt(285, 17), juce::Colours::white);
    // The lit track is translucent (alpha 230 of 255), and reading a colour back from
    // premultiplied pixels loses a little, hence the tolerance of 3.
    EXPECT_NEAR(on.getPixelAt(267, 17).getRed(), accentColour.getRed(), 3) << "accent track";
    EXPECT_NEAR(on.getPixelAt(267, 17).getAlpha(), 230, 1);
    toggle.setLookAndFeel(nullptr);
}

TEST(PanelLook, ButtonBodyHoverDownAndDisabled)
{
    PanelLook look;
    juce::TextButton button;
    button.setLookAndFeel(&look);
    button.setSize(110, 28);

    // Calls the drawing method directly with the hover and down flags, so no mouse is needed. It
    // samples one pixel near the top centre of the body, and the tests compare brightness, not
    // exact colours.
    auto topColour = [&](bool over, bool down)
    {
        juce::Image image(juce::Image::ARGB, 110, 28, true);
        juce::Graphics g(image);
        look.drawButtonBackground(g, button, {}, over, down);
        return image.getPixelAt(55, 3);
    };
    const auto normal = topColour(false, false);
    EXPECT_GT(topColour(true, false).getBrightness(), normal.getBrightness());
    EXPECT_LT(topColour(false, true).getBrightness(), normal.getBrightness());
    EXPECT_EQ(look.getTextButtonFont(button, 28).getHeight(), 12.0f);

    // The disabled state is not one of the flags passed in; the look has to ask the button for it.
    button.setEnabled(false);
    EXPECT_LT(topColour(false, false).getBrightness(), normal.getBrightness()) << "dimmed when disabled";
    button.setLookAndFeel(nullptr);
}

TEST(PanelLook, PopupMenuItemSizesAndBorder)
{
    PanelLook look;
    int w = 0, h = 0;
    // `w` and `h` are outputs. The separator comes out at 10 x 12 and a text item 32 high,
    // although the standard height passed in is 20.
    look.getIdealPopupMenuItemSize({}, true, 20, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 12);

    look.getIdealPopupMenuItemSize("Settings...", false, 20, w, h);
    EXPECT_EQ(h, 32);
    // The text width is cut to whole pixels before the 64 is added; the expected value has to do
    // it in the same order to match exactly.
    EXPECT_EQ(w, static_cast<int>(textWidth(makeFont(13.0f, true, 0.1f), "Settings...")) + 64);
    EXPECT_EQ(look.getPopupMenuBorderSize(), 6);
    // The alpha byte 0xf2 makes the menu background slightly translucent; the tooltip's 0xf0 does
    // the same.
    EXPECT_EQ(look.findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xf2111113u);
    EXPECT_EQ(look.findColour(juce::TooltipWindow::backgroundColourId).getARGB(), 0xf0101012u);
}

TEST(PanelLook, HighlightedItemHasAMarkerBarAndInactiveOnesStayDim)
{
    PanelLook look;
    juce::Image image(juce::Image::ARGB, 200, 32, true);
    {
        juce::Graphics g(image);
        // The flags are separator, active, highlighted, ticked and submenu: this item is active,
        // highlighted and ticked.
        look.drawPopupMenuItem(g, {0, 0, 200, 32}, false, true, true, true, false, "Settings...", "Ctrl+S",
                               nullptr, nullptr);
    }
    // x 7 lies inside the bar and y 16 is the middle of the 32-high item. The check at y 5 is just
    // above the bar's top edge.
    EXPECT_EQ(image.getPixelAt(7, 16), accentColour) << "marker bar 3 x 18 at r top + 6";
    EXPECT_NE(image.getPixelAt(7, 5), accentColour) << "the bar starts 6 below the item's top";
    // The faint highlight may reach this pixel, so the limit is an alpha of 40 rather than 0;
    // solid text would exceed it.
    EXPECT_LT(image.getPixelAt(190, 16).getAlpha(), 40) << "no shortcut text drawn";

    // A fresh image, since the highlight drawn above would otherwise still be there. The item is
    // highlighted but not active, and being inactive has to win.
    juce::Image inactive(juce::Image::ARGB, 200, 32, true);
    {
        juce::Graphics g(inactive);
        look.drawPopupMenuItem(g, {0, 0, 200, 32}, false, false, true, false, false, "Reset", {}, nullptr,
                               nullptr);
    }
    EXPECT_EQ(inactive.getPixelAt(7, 16).getAlpha(), 0) << "no highlight for an inactive item";
}

TEST(LogoButton, HoverRepaintsTheParentAndAnyPressOpens)
{
    DelayEditor::LogoButton button;
    button.setSize(190, 92);
    button.mouseEnter(mouseAt(button, 5, 5)); // no parent yet: only the flag changes
    EXPECT_TRUE(button.isHovered);
    button.mouseExit(mouseAt(button, 5, 5));
    EXPECT_FALSE(button.isHovered);

    int presses = 0;
    // This press comes before `onClick` is set. It has to be harmless and is not counted, which is
    // why the total below is 1.
    button.mouseDown(mouseAt(button, 5, 5));
    button.onClick = [&] { ++presses; };
    button.mouseDown(mouseAt(button, 5, 5));
    EXPECT_EQ(presses, 1);

    const auto image = render(button);
    // Every tenth pixel in both directions is probed, 190 in all, enough to catch a fill or an
    // outline without reading the whole image.
    for (int y = 0; y < 92; y += 10)
        for (int x = 0; x < 190; x += 10)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << "the button itself is invisible";
}

TEST(DrawingKit, AnInvalidImageDrawsNothing)
{
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    juce::Graphics g(image);
    // Both drawing paths get the invalid image, through the transform overload and the rectangle
    // overload.
    for (bool copies : {true, false})
    {
        setLiteralDrawing(!copies);
        drawImage(g, juce::Image(), juce::AffineTransform::scale(0.1f).rotated(0.5f));
        drawImage(g, juce::Image(), {0, 0, 64, 64}, juce::RectanglePlacement::centred);
    }
    // The switch is global, so it is put back here; otherwise later tests in the same process
    // would draw literally.
    setLiteralDrawing(false);
    for (int y = 0; y < 64; y += 4)
        for (int x = 0; x < 64; x += 4)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0);
}

TEST(DrawingKit, SectionGlowAndTitleUnderline)
{
    juce::Image image(juce::Image::ARGB, 340, 260, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        drawSection(g, {20, 40, 300, 200}, "TAPE", 1.0f);
    }
    const auto inner = image.getPixelAt(150, 42); // on the inner glow ring at y 42.5
    // The frame and the black ground are nearly grey, so a lead of red over green shows the glow
    // and not just a bright line.
    EXPECT_GT(inner.getRed(), inner.getGreen() + 20) << "red inner glow at full glow";
    EXPECT_GT(image.getPixelAt(23, 34).getRed(), 150) << "accent underline starts under the title";

    juce::Image plain(juce::Image::ARGB, 340, 260, true);
    {
        juce::Graphics g(plain);
        g.fillAll(juce::Colours::black);
        // Same rectangle, but no title and little glow, so the two pixels probed above now have to
        // stay dark and colourless.
        drawSection(g, {20, 40, 300, 200}, {}, 0.2f);
    }
    EXPECT_LT(plain.getPixelAt(23, 34).getRed(), 10) << "no title, no underline";
    EXPECT_LT(plain.getPixelAt(150, 42).getRed() - plain.getPixelAt(150, 42).getGreen(), 6)
        << "no glow at 0.2";
}
