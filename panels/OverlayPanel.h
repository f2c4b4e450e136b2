#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// The frame of the panels laid over the editor: the editor darkened, a centred card with a title,
// a divider and a CLOSE button. The panel only asks to be closed; its owner hides it.
class OverlayPanel : public juce::Component
{
public:
    OverlayPanel(const juce::String& title, int maxCardWidth, int maxCardHeight);
    ~OverlayPanel() override;

    std::function<void()> onClose;

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    // For subclasses: place controls in, and draw into, the card's content area.
    virtual void layoutContent(juce::Rectangle<int> area);
    virtual void paintContent(juce::Graphics& g, juce::Rectangle<int> area);

    // A new title on the card, and for screen readers.
    void setCardTitle(const juce::String& newTitle);

    juce::Rectangle<int> getCardBounds() const;
    juce::Rectangle<int> getContentBounds() const;
    juce::TextButton& getCloseButton() { return closeButton; }

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void requestClose()
    {
        if (onClose)
            onClose();
    }

    juce::String title;
    int maxCardWidth, maxCardHeight;
    juce::TextButton closeButton{"CLOSE"};
};
} // namespace vesk::gui
