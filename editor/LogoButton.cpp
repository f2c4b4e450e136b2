/*
 * Makes one area act as a button for the mouse, the Return key and screen readers, all three
 * ending in the same onClick callback, which may be empty. Hover is kept here only as a flag, so a
 * hover change repaints the parent; the focus mark is drawn here, so a focus change repaints the
 * button alone.
 */
#include "editor/DelayEditor.h"

#include "look/FocusMark.h"

namespace vesk::gui
{
DelayEditor::LogoButton::LogoButton()
{
    setInterceptsMouseClicks(true, false);
    setWantsKeyboardFocus(true);
    setTitle("VESK menu");
}

DelayEditor::LogoButton::~LogoButton() = default;

// The highlight is the parent's drawing, so the parent repaints.
void DelayEditor::LogoButton::mouseEnter(const juce::MouseEvent&)
{
    isHovered = true;
    if (auto* parent = getParentComponent())
        parent->repaint();
}

void DelayEditor::LogoButton::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    if (auto* parent = getParentComponent())
        parent->repaint();
}

void DelayEditor::LogoButton::mouseDown(const juce::MouseEvent&)
{
    // Acts on the press rather than the release, whichever mouse button went down.
    if (onClick)
        onClick();
}

bool DelayEditor::LogoButton::keyPressed(const juce::KeyPress& key)
{
    // Return with a modifier, or with nothing to call, stays unhandled: false lets the key go on
    // to the parent.
    if (key.getKeyCode() != juce::KeyPress::returnKey || key.getModifiers().isAnyModifierKeyDown() ||
        !onClick)
        return false;
    onClick();
    return true;
}

void DelayEditor::LogoButton::focusGained(FocusChangeType)
{
    repaint();
}

void DelayEditor::LogoButton::focusLost(FocusChangeType)
{
    repaint();
}

void DelayEditor::LogoButton::paint(juce::Graphics& g)
{
    // The button is invisible; only the keyboard's focus shows on it.
    if (hasKeyboardFocus(false))
        drawFocusMark(g, getLocalBounds().toFloat().reduced(4.0f), 14.0f);
}

std::unique_ptr<juce::AccessibilityHandler> DelayEditor::LogoButton::createAccessibilityHandler()
{
    struct Handler : juce::AccessibilityHandler
    {
        explicit Handler(LogoButton& b)
            : juce::AccessibilityHandler(
                  b, juce::AccessibilityRole::button,
                  juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                         [&b]
                                                         {
                                                             if (b.onClick)
                                                                 b.onClick();
                                                         })),
              button(b)
        {
        }
        // Read on each request, so a tooltip set after the handler was made is still the one
        // reported.
        juce::String getHelp() const override { return button.getTooltip(); }
        LogoButton& button;
    };
    return std::make_unique<Handler>(*this);
}
} // namespace vesk::gui
