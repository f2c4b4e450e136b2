/*
 * Draws the card, places its CLOSE button and turns the ways of dismissing it into one onClose
 * call. Layout, painting and the test for a click outside all start from getCardBounds, so they
 * agree at any editor size. resized and paint end by handing the content area to layoutContent and
 * paintContent, the hooks subclasses fill. Nothing here hides the panel: it stays up until the
 * onClose callback does so.
 */
#include "panels/OverlayPanel.h"

#include "look/Palette.h"
#include "look/Surfaces.h"
#include "look/Text.h"

namespace vesk::gui
{
OverlayPanel::OverlayPanel(const juce::String& panelTitle, int maxWidth, int maxHeight)
    : title(panelTitle), maxCardWidth(maxWidth), maxCardHeight(maxHeight)
{
    addAndMakeVisible(closeButton);
    closeButton.onClick = [this] { requestClose(); };

    // Starts hidden; the owner shows it. Being always on top keeps it above its sibling
    // components, and wanting focus lets Escape reach keyPressed.
    setVisible(false);
    setAlwaysOnTop(true);
    setWantsKeyboardFocus(true);
    // Screen readers hear the panel's title; Tab stays among its own controls.
    setTitle(panelTitle);
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
}

std::unique_ptr<juce::AccessibilityHandler> OverlayPanel::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::group);
}

OverlayPanel::~OverlayPanel() = default;

void OverlayPanel::setCardTitle(const juce::String& newTitle)
{
    title = newTitle;
    setTitle(newTitle);
    repaint();
}

// Leaves 20 free on each side until the card reaches its maximum. With a maximum width of 500, an
// editor 600 wide gives a card 500 wide at x = 50; one 400 wide gives 360 at x = 20.
juce::Rectangle<int> OverlayPanel::getCardBounds() const
{
    const int cw = juce::jmin(getWidth() - 40, maxCardWidth);
    const int ch = juce::jmin(getHeight() - 40, maxCardHeight);
    return {(getWidth() - cw) / 2, (getHeight() - ch) / 2, cw, ch};
}

// The top 60 hold the title row and the divider at 56; the 68 below the content hold the CLOSE
// button with a gap of 24 above it. A 500 x 450 card leaves 440 x 322. The sizes stop at 0, so
// subclasses don't get a negative area.
juce::Rectangle<int> OverlayPanel::getContentBounds() const
{
    const auto card = getCardBounds();
    return {card.getX() + 30, card.getY() + 60, juce::jmax(0, card.getWidth() - 60),
            juce::jmax(0, card.getHeight() - 128)};
}

void OverlayPanel::resized()
{
    const auto card = getCardBounds();
    closeButton.setBounds(card.getX() + card.getWidth() / 2 - 55, card.getY() + card.getHeight() - 44, 110,
                          28);
    layoutContent(getContentBounds());
}

void OverlayPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xdb050506));

    const auto card = getCardBounds();
    const auto cardF = card.toFloat();
    // The shadow reaches 5 past the card at the sides, 1 above and 9 below, so it seems to fall
    // downwards. It has to come before the card, which covers its middle.
    g.setColour(juce::Colour(0x80000000));
    g.fillRoundedRectangle(juce::Rectangle<float>(cardF.getX() - 5.0f, cardF.getY() - 1.0f,
                                                  juce::jmax(0.0f, cardF.getWidth() + 10.0f),
                                                  juce::jmax(0.0f, cardF.getHeight() + 10.0f)),
                           11.0f);

    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff17171a), 0.0f, cardF.getY(),
                                           juce::Colour(0xff09090a), 0.0f, cardF.getBottom(), false));
    g.fillRoundedRectangle(cardF, 8.0f);
    drawMetalOutline(g, cardF, 8.0f, 1.2f);

    // Title row: an accent bar, then the title.
    const juce::Rectangle<float> row(cardF.getX() + 30.0f, cardF.getY() + 22.0f,
                                     juce::jmax(0.0f, cardF.getWidth() - 60.0f),
                                     juce::jmin(24.0f, juce::jmax(0.0f, cardF.getHeight() - 44.0f)));
    const float barWidth = juce::jmin(3.0f, row.getWidth());
    g.setColour(accentColour);
    g.fillRoundedRectangle(
        juce::Rectangle<float>(row.getX(), row.getY() + row.getHeight() / 2.0f - 8.0f, barWidth, 16.0f),
        1.5f);

    // The bar and the gap together take at most the row's width, so a very narrow card leaves the
    // title no room rather than a negative width.
    const float gap = juce::jmin(11.0f, row.getWidth() - barWidth);
    g.setColour(textColour);
    g.setFont(makeFont(15.0f, true, 0.16f));
    g.drawText(title, row.withTrimmedLeft(barWidth + gap), juce::Justification::centredLeft, true);

    drawEngravedLine(g, cardF.getX() + 30.0f, cardF.getRight() - 30.0f, cardF.getY() + 56.0f, 0.55f);

    // Painted last, over the frame. The colour and font at this point are leftovers, so an
    // override sets its own.
    paintContent(g, getContentBounds());
}

// Clicks on the buttons and fields go to those children; a click on bare card arrives here and is
// ignored.
void OverlayPanel::mouseDown(const juce::MouseEvent& e)
{
    if (!getCardBounds().contains(e.getPosition()))
        requestClose();
}

// Returning false passes the key on to the parent. That covers other keys, Escape with Shift, Ctrl
// or Alt, and Escape while no onClose is set.
bool OverlayPanel::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plainEscape = key.getKeyCode() == juce::KeyPress::escapeKey && !mods.isShiftDown() &&
                             !mods.isCtrlDown() && !mods.isAltDown();
    if (plainEscape && onClose)
    {
        onClose();
        return true;
    }
    return false;
}

// Empty, so a panel with no controls or no drawing of its own need not override it.
void OverlayPanel::layoutContent(juce::Rectangle<int>) {}

void OverlayPanel::paintContent(juce::Graphics&, juce::Rectangle<int>) {}
} // namespace vesk::gui
