/*
 * Gives JUCE's standard controls a dark look by registering a colour table and painting buttons,
 * toggles and popup menus by hand. The constructor's colours serve the drawing code inherited from
 * LookAndFeel_V4, while the draw methods here use palette constants or literals directly, so
 * editing a table entry does not change what they paint. Popup rows are measured in one method and
 * painted in another, and the two must agree on font and margins. Nothing is remembered between
 * calls: each drawing follows from its arguments and the control's current state.
 */
#include "look/PanelLook.h"

#include "look/Palette.h"
#include "look/Surfaces.h"
#include "look/Text.h"

namespace vesk::gui
{
PanelLook::PanelLook()
{
    // The top byte of each literal is its alpha. JUCE checks whether the popup background colour
    // is opaque when it sets up the menu window, so 0xf2 also lets the unpainted corners outside
    // the rounded shape show through.
    const std::pair<int, juce::Colour> table[] = {
        {juce::ResizableWindow::backgroundColourId, juce::Colour(0xff000000)},
        {juce::TextButton::buttonColourId, juce::Colour(0xff1c1c1f)},
        {juce::TextButton::textColourOffId, textColour},
        {juce::TextButton::textColourOnId, textColour},
        {juce::ComboBox::backgroundColourId, juce::Colour(0xff0b0b0d)},
        {juce::ComboBox::outlineColourId, juce::Colour(0xff3a3a3e)},
        {juce::ComboBox::textColourId, textColour},
        {juce::ComboBox::arrowColourId, accentColour},
        {juce::ComboBox::focusedOutlineColourId, accentColour},
        {juce::TextEditor::backgroundColourId, juce::Colour(0xff0b0b0d)},
        {juce::TextEditor::outlineColourId, juce::Colour(0xff3a3a3e)},
        {juce::TextEditor::focusedOutlineColourId, accentColour},
        {juce::TextEditor::textColourId, textColour},
        {juce::TextEditor::highlightColourId, accentColour.withAlpha(static_cast<juce::uint8>(115))},
        {juce::TextEditor::highlightedTextColourId, juce::Colour(0xffffffff)},
        {juce::CaretComponent::caretColourId, accentColour},
        {juce::PopupMenu::backgroundColourId, juce::Colour(0xf2111113)},
        {juce::PopupMenu::textColourId, textColour},
        {juce::PopupMenu::headerTextColourId, midColour},
        {juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff8a0c15)},
        {juce::PopupMenu::highlightedTextColourId, juce::Colour(0xffffffff)},
        {juce::TooltipWindow::backgroundColourId, juce::Colour(0xf0101012)},
        {juce::TooltipWindow::textColourId, textColour},
        {juce::TooltipWindow::outlineColourId, juce::Colour(0xff3a3a3e)},
    };
    for (const auto& [id, colour] : table)
        setColour(id, colour);
}

void PanelLook::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A button 100 wide gives a shape from 0.5 to 99.5, which leaves room for the rim inside the
    // component. The clamps keep a button of zero size from producing a negative width or height.
    const juce::Rectangle<float> r(0.5f, 0.5f, juce::jmax(static_cast<float>(button.getWidth()) - 1.0f, 0.0f),
                                   juce::jmax(static_cast<float>(button.getHeight()) - 1.0f, 0.0f));
    const auto shades = buttonShades(shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    // The gradient runs straight down from the shape's top edge to its bottom edge; both x values
    // are 0 because only y matters.
    g.setGradientFill(
        juce::ColourGradient(shades.top, 0.0f, 0.5f, shades.bottom, 0.0f, r.getHeight() + 0.5f, false));
    g.fillRoundedRectangle(r, 4.0f);
    drawMetalOutline(g, r, 4.0f, 1.0f);

    // The veil, 115 of 255 or about 45% black, goes on after the outline so that the rim dims too.
    // JUCE draws the label after this method returns, so the veil does not cover it.
    if (!button.isEnabled())
    {
        g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(115)));
        g.fillRoundedRectangle(r, 4.0f);
    }
}

// Pressed is tested first because a pressed button is normally under the mouse as well, and
// darkening must win over lightening.
PanelLook::ButtonShades PanelLook::buttonShades(bool highlighted, bool down)
{
    ButtonShades shades{juce::Colour(0xff222226), juce::Colour(0xff131315)};
    if (down)
        return {shades.top.darker(0.25f), shades.bottom.darker(0.25f)};
    if (highlighted)
        return {shades.top.brighter(0.15f), shades.bottom.brighter(0.1f)};
    return shades;
}

// The button height is ignored, so tall and short buttons use the same text size.
juce::Font PanelLook::getTextButtonFont(juce::TextButton&, int)
{
    return makeFont(12.0f, true, 0.12f);
}

void PanelLook::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                 bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = static_cast<float>(button.getWidth());
    const auto h = static_cast<float>(button.getHeight());
    const bool on = button.getToggleState();

    g.setColour(shouldDrawButtonAsHighlighted ? juce::Colours::white : textColour);
    g.setFont(makeFont(13.5f, false, 0.0f));
    // The switch is laid out from the right edge and the text gets the rest, less 56 units. At
    // width 200 the text ends at 144 and the track runs from 156 to 196. Longer text is cut with
    // an ellipsis.
    g.drawText(button.getButtonText(), juce::Rectangle<float>(0.0f, 0.0f, juce::jmax(w - 56.0f, 0.0f), h),
               juce::Justification::centredLeft, true);

    const juce::Rectangle<float> track(w - 44.0f, h / 2.0f - 10.0f, 40.0f, 20.0f);
    g.setColour(on ? accentColour.withAlpha(static_cast<juce::uint8>(230)) : juce::Colour(0xff26262a));
    g.fillRoundedRectangle(track, 10.0f);
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(128)));
    g.drawRoundedRectangle(track, 10.0f, 1.0f);

    // The thumb is 14 wide and keeps 4 units from the track's end in both states. At width 200 it
    // is centred on 185 when on, spanning 178 to 192, and on 167 when off, spanning 160 to 174.
    const float thumbX = on ? w - 15.0f : w - 33.0f;
    g.setColour(on ? juce::Colours::white : midColour);
    g.fillEllipse(thumbX - 7.0f, h / 2.0f - 7.0f, 14.0f, 14.0f);
}

void PanelLook::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const juce::Rectangle<float> r(0.5f, 0.5f, juce::jmax(w - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f));
    g.setGradientFill(
        juce::ColourGradient(juce::Colour(0xfa1a1a1d), 0.0f, 0.0f, juce::Colour(0xfa0b0b0c), 0.0f, h, false));
    g.fillRoundedRectangle(r, 7.0f);
    drawMetalOutline(g, r, 7.0f, 1.2f);

    // A thin line along the top edge fades from the accent colour at the left to full transparency
    // at the right. It ends at y 2.5, above the rows, which start below the menu's border.
    g.setGradientFill(juce::ColourGradient(accentColour, 12.0f, 0.0f, accentColour.withAlpha(0.0f), w - 12.0f,
                                           0.0f, false));
    g.fillRect(juce::Rectangle<float>(12.0f, 1.0f, w - 24.0f, 1.5f));
}

void PanelLook::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                  bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                  const juce::String& text, const juce::String&, const juce::Drawable*,
                                  const juce::Colour*)
{
    // A separator has no text or highlight, so it is one line through the middle of its row and
    // nothing after this applies.
    if (isSeparator)
    {
        drawEngravedLine(g, static_cast<float>(area.getX() + 14), static_cast<float>(area.getRight() - 14),
                         static_cast<float>(area.getY() + area.getHeight() / 2), 0.5f);
        return;
    }

    // The row shape is inset by 4 at the sides and 1 above and below, so the highlights of
    // neighbouring 32-unit rows are 30 high with a gap of 2 between them.
    const juce::Rectangle<float> r(static_cast<float>(area.getX() + 4), static_cast<float>(area.getY() + 1),
                                   static_cast<float>(juce::jmax(area.getWidth() - 8, 0)),
                                   static_cast<float>(juce::jmax(area.getHeight() - 2, 0)));
    juce::Colour colour = isActive ? textColour : dimColour;
    // Both flags are required, so a disabled item under the mouse keeps its dim text and gets no
    // highlight.
    if (isHighlighted && isActive)
    {
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff6a0710), r.getX(), 0.0f,
                                               juce::Colour(0x00200306), r.getRight(), 0.0f, false));
        g.fillRoundedRectangle(r, 4.0f);
        g.setColour(accentColour);
        g.fillRoundedRectangle(
            juce::Rectangle<float>(r.getX() + 2.5f, r.getY() + 6.0f, 3.0f, r.getHeight() - 12.0f), 1.5f);
        colour = juce::Colours::white;
    }

    if (isTicked) // a check mark in the margin before the text
    {
        // The tick spans 8 to 18 units into the row shape and the text starts at 22. That margin
        // is reserved for unticked items too, which keeps all texts aligned.
        const float x = r.getX() + 8.0f, y = r.getCentreY();
        juce::Path tick;
        tick.startNewSubPath(x, y);
        tick.lineTo(x + 3.5f, y + 3.5f);
        tick.lineTo(x + 10.0f, y - 4.0f);
        g.setColour(isActive ? (isHighlighted ? juce::Colours::white : accentColour) : dimColour);
        g.strokePath(tick,
                     juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The tick and the highlight bar may have changed the current colour, so it is set again here.
    // The submenu arrow below relies on this colour and font.
    g.setColour(colour);
    g.setFont(makeFont(13.0f, true, 0.1f));
    g.drawText(text,
               juce::Rectangle<float>(r.getX() + 22.0f, r.getY(),
                                      juce::jmax(juce::jmax(r.getWidth() - 22.0f, 0.0f) - 12.0f, 0.0f),
                                      r.getHeight()),
               juce::Justification::centredLeft, true);

    if (hasSubMenu)
        g.drawText(
            ">",
            juce::Rectangle<float>(r.getX(), r.getY(), juce::jmax(r.getWidth() - 10.0f, 0.0f), r.getHeight()),
            juce::Justification::centredRight, true);
}

void PanelLook::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                           const juce::String& sectionName)
{
    // In line with the items' texts, which sit 26 units into their row (the header's row starts 6 further
    // in).
    g.setColour(midColour);
    g.setFont(makeFont(12.0f, true, 0.1f));
    // The text sits on the bottom of the upper 78% of the row: in a row 32 high that is about 25,
    // leaving some 7 units beneath it.
    g.drawText(sectionName,
               juce::Rectangle<float>(static_cast<float>(area.getX() + 20), static_cast<float>(area.getY()),
                                      static_cast<float>(juce::jmax(area.getWidth() - 38, 0)),
                                      static_cast<float>(area.getHeight()) * 0.78f),
               juce::Justification::bottomLeft, true);
}

// Item and header painting and the width measurement above and below pick their own fonts, so
// changing this one affects none of them.
juce::Font PanelLook::getPopupMenuFont()
{
    return makeFont(14.0f, false, 0.0f);
}

void PanelLook::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int, int& idealWidth,
                                          int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 10;
        idealHeight = 12;
        return;
    }
    idealHeight = 32;
    // The font must match the one drawPopupMenuItem uses, or texts would be cut. Of the 64 extra
    // units, 42 are margins (8 row inset, 22 before the text, 12 after) and 22 are spare, which
    // keeps a submenu arrow clear of the text.
    idealWidth = static_cast<int>(textWidth(makeFont(13.0f, true, 0.1f), text)) + 64;
}

int PanelLook::getPopupMenuBorderSize()
{
    return 6;
}

juce::Font PanelLook::getComboBoxFont(juce::ComboBox&)
{
    return makeFont(13.0f, false, 0.0f);
}
} // namespace vesk::gui
