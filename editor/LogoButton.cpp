/*
 * Tracks the mouse over the logo and passes clicks to the onClick callback, while the parent
 * paints the visible result.
 */
#include "editor/DelayEditor.h"

namespace vesk::gui
{
DelayEditor::LogoButton::LogoButton()
{
    setInterceptsMouseClicks(true, false);
}

DelayEditor::LogoButton::~LogoButton() = default;

// The highlight is the parent's drawing, so the parent repaints.
void DelayEditor::LogoButton::mouseEnter(const juce::MouseEvent&)
{
    // The flag is set before the repaint because the parent's painting reads it.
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
    if (onClick)
        onClick();
}
} // namespace vesk::gui
