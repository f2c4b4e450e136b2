/*
 * Draws widget states side by side into one image. render makes the canvas, sets the scale once
 * and paints the background, then calls one function per group, so those functions place things by
 * hand in unscaled units of 1280 by 860. Some widgets are real components, painted without a
 * window; others are drawn by calling the look with the wanted state. The caller must have started
 * the framework, because components are created on the way.
 */
#include "LookSheet.h"

#include "SyntheticMouseEvent.h"
#include "look/DrawingKit.h"
#include "look/KnobLook.h"
#include "look/PanelLook.h"
#include "look/Plaque.h"

namespace vesk::tools
{
using namespace vesk::gui;

namespace
{
// Angles in radians: 1.25 pi and 2.75 pi, a sweep of 270 degrees. The end runs past a full turn so
// that it stays larger than the start.
constexpr float start = 3.9269910f, end = 8.6393800f;

// x is the left edge of the text box and not its centre, so callers pass the middle of the widget
// minus half of w. Text too wide for the box is shortened with an ellipsis.
void caption(juce::Graphics& g, const juce::String& text, float x, float y, float w = 120.0f)
{
    g.setColour(midColour);
    g.setFont(makeFont(10.5f, true, 0.08f));
    g.drawText(text, juce::Rectangle<float>(x, y, w, 14.0f), juce::Justification::centred, true);
}

void heading(juce::Graphics& g, const juce::String& text, float x, float y)
{
    g.setColour(textColour);
    g.setFont(makeFont(13.0f, true, 0.14f));
    g.drawText(text, juce::Rectangle<float>(x, y, 400.0f, 18.0f), juce::Justification::centredLeft, true);
}

// Paints a component that has no parent or window, so it must already have its size. The saved
// state undoes the shift of the origin on return.
void drawComponentAt(juce::Graphics& g, juce::Component& c, int x, int y)
{
    const juce::Graphics::ScopedSaveState save(g);
    g.setOrigin(x, y);
    c.paintEntireComponent(g, false);
}

void knobs(juce::Graphics& g)
{
    heading(g, "KNOBS", 30, 20);
    struct Case
    {
        const char* label;
        float pos;
        bool big, hovered;
        float origin;
    };
    const Case cases[] = {
        {"big 0", 0.0f, true, false, 0.0f},           {"big 0.5", 0.5f, true, false, 0.0f},
        {"big 1", 1.0f, true, false, 0.0f},           {"big hovered", 0.7f, true, true, 0.0f},
        {"small 0", 0.0f, false, false, 0.0f},        {"small 0.5", 0.5f, false, false, 0.0f},
        {"small 1", 1.0f, false, false, 0.0f},        {"small hovered", 0.3f, false, true, 0.0f},
        {"bipolar left", 0.2f, false, false, 0.5f},   {"bipolar centre", 0.5f, false, false, 0.5f},
        {"bipolar right", 0.85f, false, false, 0.5f},
    };
    float x = 30.0f;
    for (const auto& c : cases)
    {
        // Both sizes share one centre: a big knob starts at x - 13 and a small one at x + 22,
        // which puts the middle at x + 50, where the caption is centred too. Vertically, 50 + 63
        // and 85 + 28 both give 113.
        const int side = c.big ? 126 : 56;
        const int top = c.big ? 50 : 85;
        KnobLook::drawKnob(g, {static_cast<int>(x) + (100 - side) / 2, top, side, side},
                           {c.pos, start, end, c.big, c.origin, c.hovered});
        caption(g, c.label, x - 10.0f, 185.0f);
        // Four big steps and seven small ones take x from 30 to 1254, so one more case would run
        // off the sheet's 1280.
        x += c.big ? 138.0f : 96.0f;
    }
}

void plaques(juce::Graphics& g)
{
    heading(g, "SWITCHES", 30, 215);
    const struct
    {
        const char* label;
        bool sync, pingPong;
        float hoverX;
    } cases[] = {{"both off", false, false, -1.0f},
                 {"SYNC on", true, false, -1.0f},
                 {"both on", true, true, -1.0f},
                 {"hover on PING-PONG", true, false, 180.0f}};
    int x = 30;
    for (const auto& c : cases)
    {
        Plaque plaque;
        plaque.items = {"SYNC", "PING-PONG"};
        plaque.setSize(240, 32);
        // Capturing c by reference works because the plaque is gone by the end of the same
        // iteration. Index 0 is SYNC, following the order of items.
        plaque.isOn = [&c](int i) { return i == 0 ? c.sync : c.pingPong; };
        if (c.hoverX >= 0.0f)
            plaque.mouseMove(syntheticMouseEvent(plaque, {c.hoverX, 10.0f}, {}));
        drawComponentAt(g, plaque, x, 245);
        caption(g, c.label, static_cast<float>(x), 282.0f, 240.0f);
        x += 280;
    }
}

void panelControls(juce::Graphics& g, PanelLook& look)
{
    heading(g, "PANEL CONTROLS", 30, 315);
    const struct
    {
        const char* label;
        bool over, down, enabled;
    } buttons[] = {{"normal", false, false, true},
                   {"hover", true, false, true},
                   {"down", true, true, true},
                   {"disabled", false, false, false}};
    int x = 30;
    for (const auto& b : buttons)
    {
        juce::TextButton button("CLOSE");
        button.setLookAndFeel(&look);
        button.setSize(110, 28);
        button.setEnabled(b.enabled);
        {
            const juce::Graphics::ScopedSaveState save(g);
            g.setOrigin(x, 345);
            // Hover and press are passed in as arguments, so no mouse is needed; the enabled state
            // is set on the button itself.
            look.drawButtonBackground(g, button, {}, b.over, b.down);
            look.drawButtonText(g, button, b.over, b.down);
        }
        caption(g, b.label, static_cast<float>(x) - 5.0f, 378.0f);
        button.setLookAndFeel(nullptr);
        x += 135;
    }

    for (bool on : {false, true})
    {
        juce::ToggleButton toggle("Show tooltips");
        toggle.setLookAndFeel(&look);
        toggle.setSize(300, 34);
        toggle.setToggleState(on, juce::dontSendNotification);
        drawComponentAt(g, toggle, 570 + (on ? 320 : 0), 342);
        caption(g, on ? "toggle on" : "toggle off", 660.0f + (on ? 320.0f : 0.0f), 378.0f);
        toggle.setLookAndFeel(nullptr);
    }
}

void menuAndTooltip(juce::Graphics& g, PanelLook& look)
{
    heading(g, "MENU AND TOOLTIP", 30, 410);
    const struct
    {
        const char* text;
        bool separator, highlighted;
    } items[] = {{"Settings...", false, true},
                 {"", true, false},
                 {"Reset all parameters", false, false},
                 {"", true, false},
                 {"About VESK...", false, false}};

    // The first pass finds the widest item and the total height, because the background is drawn
    // before the items and needs both.
    int menuWidth = 0, menuHeight = 0;
    for (const auto& item : items)
    {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize(item.text, item.separator, 24, w, h);
        menuWidth = juce::jmax(menuWidth, w);
        menuHeight += h;
    }
    const int border = look.getPopupMenuBorderSize();
    const juce::Graphics::ScopedSaveState save(g);
    g.setOrigin(30, 440);
    look.drawPopupMenuBackground(g, menuWidth + 2 * border, menuHeight + 2 * border);
    int y = border;
    for (const auto& item : items)
    {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize(item.text, item.separator, 24, w, h);
        look.drawPopupMenuItem(g, {border, y, menuWidth, h}, item.separator, true, item.highlighted, false,
                               false, item.text, {}, nullptr, nullptr);
        y += h;
    }

    const juce::String tip = "Each repeat gets darker";
    const auto tipBounds = look.getTooltipBounds(tip, {0, 0}, {0, 0, 2000, 2000});
    // setOrigin adds to the shift made above, so the tip keeps the menu's left edge. y already
    // holds the top border, and one more border reaches the menu's lower edge.
    g.setOrigin(0, y + border + 24); // below the menu
    look.drawTooltip(g, tip, tipBounds.getWidth(), tipBounds.getHeight());
}

void sectionsAndMeters(juce::Graphics& g)
{
    heading(g, "SECTIONS, METERS, LOGO", 440, 410);
    drawSection(g, {440, 470, 200, 90}, "TAPE", 0.0f);
    drawSection(g, {670, 470, 200, 90}, "FILTER", 1.0f);
    caption(g, "glow 0", 480, 565);
    caption(g, "glow 1", 710, 565);

    const float levels[][2] = {{0.0f, 0.0f}, {0.1f, 0.05f}, {0.5f, 0.35f}, {1.0f, 0.9f}};
    float y = 600.0f;
    for (const auto& level : levels)
    {
        // The section is the backing and goes below the meter. Rows are 56 apart, so the fourth
        // ends at 812, still inside the sheet's height of 860.
        drawSection(g, {440, y, 220, 44}, {}, 0.0f);
        drawMeter(g, {440, y, 220, 44}, "IN", level);
        y += 56.0f;
    }

    drawLogoGlow(g, {900, 470, 250, 121}, 0.2f);
    drawLogoGlow(g, {900, 620, 250, 121}, 1.0f);
    caption(g, "logo, glow 0.2", 965, 595);
    caption(g, "logo, glow 1", 965, 745);

    drawEngravedLine(g, 700, 860, 700, 1.0f);
    drawKnobCaption(g, {780, 720}, 20.0f, "LOW CUT", "120 Hz", false);
    drawKnobCaption(g, {780, 770}, 20.0f, "HIGH CUT", "7.00 kHz", true);
}
} // namespace

juce::Image LookSheet::render(float scale)
{
    // Whole pixels are needed here: a scale of 0.25 gives 320 by 215.
    juce::Image sheet(juce::Image::ARGB, juce::roundToInt(width * scale), juce::roundToInt(height * scale),
                      true);
    juce::Graphics g(sheet);
    g.addTransform(juce::AffineTransform::scale(scale));

    drawBackground(g, {0, 0, static_cast<float>(width), static_cast<float>(height)}, 0.3f, 1.0);
    PanelLook look;
    knobs(g);
    plaques(g);
    panelControls(g, look);
    menuAndTooltip(g, look);
    sectionsAndMeters(g);
    return sheet;
}
} // namespace vesk::tools
