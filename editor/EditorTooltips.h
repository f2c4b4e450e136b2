#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// The editor's tooltip window. Switched off, it finds no tip for any component, whatever the
// clock says: the framework adds its delay to a 32-bit millisecond counter, so a delay long
// enough to mean "never" would wrap after some weeks of uptime and show tips at once.
class EditorTooltips : public juce::TooltipWindow
{
public:
    explicit EditorTooltips(juce::Component* parent) : juce::TooltipWindow(parent, 700)
    {
        // The framework's tooltip window listens to the mouse on the whole desktop, which makes the
        // desktop ask the X server for the pointer ten times a second even while the mouse is
        // elsewhere. The clicks and wheel moves that dismiss a tip are all over the editor.
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
        if (auto* editor = getParentComponent())
            editor->addMouseListener(this, true);
    }

    ~EditorTooltips() override
    {
        if (auto* editor = getParentComponent())
            editor->removeMouseListener(this);
    }

    void setTipsShown(bool shouldShow) { shown = shouldShow; }
    bool areTipsShown() const noexcept { return shown; }

    juce::String getTipFor(juce::Component& c) override
    {
        return shown ? juce::TooltipWindow::getTipFor(c) : juce::String();
    }

private:
    bool shown = true;
};
} // namespace vesk::gui
