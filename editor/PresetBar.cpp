/*
 * Draws a bar of three cells and turns mouse, keys and screen reader actions into three callbacks
 * of the owner. The bar changes no preset itself: the owner reacts to a callback and then passes
 * the new name and changed state to show(). Painting and mouse handling share the hovered cell,
 * and the cell under the mouse comes from zoneAt() for both hovering and pressing.
 */
#include "editor/PresetBar.h"

#include "look/FocusMark.h"
#include "look/Palette.h"
#include "look/Surfaces.h"
#include "look/Text.h"

namespace vesk::gui
{
PresetBar::PresetBar()
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus(true);
    setTitle("Preset");
}

void PresetBar::show(const juce::String& newName, bool isChanged)
{
    if (newName == name && isChanged == changed)
        return;
    name = newName;
    changed = isChanged;
    // Keeps the spoken title in step with the drawing: a changed preset named Warm reads "Preset
    // Warm, changed".
    setTitle("Preset " + name + (changed ? ", changed" : ""));
    repaint();
}

bool PresetBar::keyPressed(const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;
    const int code = key.getKeyCode();
    // A null pointer means the key is not one of the bar's and goes on to the parent. A known key
    // counts as handled even when its callback is empty.
    const std::function<void()>* action = nullptr;
    if (code == juce::KeyPress::leftKey)
        action = &onPrevious;
    else if (code == juce::KeyPress::rightKey)
        action = &onNext;
    else if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
        action = &onMenu;
    if (action == nullptr)
        return false;
    if (*action)
        (*action)();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> PresetBar::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::button,
        juce::AccessibilityActions()
            .addAction(juce::AccessibilityActionType::press,
                       [this]
                       {
                           if (onMenu)
                               onMenu();
                       })
            .addAction(juce::AccessibilityActionType::showMenu,
                       [this]
                       {
                           if (onMenu)
                               onMenu();
                       }));
}

PresetBar::Zone PresetBar::zoneAt(float x) const
{
    // In a bar 200 wide, x below 22 is the previous arrow, 178 and up the next one, and the rest
    // the name. The left arrow is tested first, so it wins if a narrow bar makes the two overlap.
    if (x < arrowWidth)
        return Zone::previous;
    if (x >= static_cast<float>(getWidth()) - arrowWidth)
        return Zone::next;
    return Zone::name;
}

void PresetBar::mouseMove(const juce::MouseEvent& e)
{
    const int zone = static_cast<int>(zoneAt(e.position.x));
    // Moves within one cell cost no repaint.
    if (zone != hovered)
    {
        hovered = zone;
        repaint();
    }
}

void PresetBar::mouseExit(const juce::MouseEvent&)
{
    // -1 equals no Zone value, so paint() lights nothing.
    hovered = -1;
    repaint();
}

void PresetBar::mouseDown(const juce::MouseEvent& e)
{
    // The focus is taken before the action runs, so a menu or panel opened by it can take the
    // focus afterwards.
    grabKeyboardFocus();
    const auto& action = zoneAt(e.position.x) == Zone::previous ? onPrevious
                         : zoneAt(e.position.x) == Zone::next   ? onNext
                                                                : onMenu;
    if (action)
        action();
}

void PresetBar::paint(juce::Graphics& g)
{
    // The half unit inset keeps the outline, which is centred on the body's edge, inside the
    // component.
    const auto body = getLocalBounds().toFloat().reduced(0.5f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff141416), 0.0f, body.getY(),
                                           juce::Colour(0xff060607), 0.0f, body.getBottom(), false));
    g.fillRoundedRectangle(body, 4.0f);
    drawMetalOutline(g, body, 4.0f, 1.0f);

    // The arrows, each in its own cell divided from the name by a fine line.
    const float h = body.getHeight(), cy = body.getCentreY();
    for (const bool next : {false, true})
    {
        const float cx = next ? body.getRight() - arrowWidth * 0.5f : body.getX() + arrowWidth * 0.5f;
        juce::Path arrow;
        // The sign of d turns the triangle: its base lies at cx - d and its tip at cx + d, so -3.5
        // points left.
        const float d = next ? 3.5f : -3.5f;
        arrow.addTriangle(cx - d, cy - 4.5f, cx - d, cy + 4.5f, cx + d, cy);
        const bool lit = hovered == static_cast<int>(next ? Zone::next : Zone::previous);
        g.setColour(lit ? accentColour : midColour);
        g.fillPath(arrow);
        const float x = next ? body.getRight() - arrowWidth : body.getX() + arrowWidth;
        g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(140)));
        g.fillRect(juce::Rectangle<float>(x - 0.5f, body.getY() + 4.0f, 1.0f, h - 8.0f));
    }

    // The name, and after it the mark of a sound that moved away from it.
    auto area = body.reduced(arrowWidth + 6.0f, 0.0f);
    const auto font = makeFont(13.0f, true, 0.04f);
    const auto mark = juce::String(" *");
    // Name and mark are centred as one piece, and the mark keeps its full width while a long name
    // gives way. With 150 to fill and a mark of 10, a name of 200 is cut to 140; a name of 60
    // starts 35 left of the centre.
    const float markWidth = changed ? textWidth(font, mark) : 0.0f;
    const float nameWidth = juce::jmin(textWidth(font, name), juce::jmax(0.0f, area.getWidth() - markWidth));
    const float left = area.getCentreX() - (nameWidth + markWidth) * 0.5f;
    g.setFont(font);
    g.setColour(hovered == static_cast<int>(Zone::name) ? juce::Colours::white : textColour);
    g.drawText(name, juce::Rectangle<float>(left, area.getY(), nameWidth, area.getHeight()),
               juce::Justification::centredLeft, true);
    if (changed)
    {
        g.setColour(accentColour);
        g.drawText(mark, juce::Rectangle<float>(left + nameWidth, area.getY(), markWidth, area.getHeight()),
                   juce::Justification::centredLeft, false);
    }
    if (hasKeyboardFocus(false))
        drawFocusMark(g, body.reduced(1.5f), 6.0f);
}
} // namespace vesk::gui
