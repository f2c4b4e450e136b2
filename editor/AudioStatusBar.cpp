/*
 * Shows one line of warning text beside a button, and hides itself when the text is empty. show()
 * stores the line and sets the visibility from it, and paint() draws what was stored. paint() also
 * reads the button's position to know where the text must end, so resized() has to have placed the
 * button first. A click only goes on to onOpenSettings.
 */
#include "editor/AudioStatusBar.h"

#include "editor/EditorLayout.h"
#include "look/Palette.h"
#include "look/Surfaces.h"
#include "look/Text.h"

namespace vesk::gui
{
namespace
{
constexpr int buttonWidth = 136, buttonHeight = 24, margin = 6;
} // namespace

AudioStatusBar::AudioStatusBar()
{
    addAndMakeVisible(settingsButton);
    settingsButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    settingsButton.setTooltip("Choose the audio device, and unmute the input");
    settingsButton.onClick = [this]
    {
        // Calling an empty std::function throws, so a click without a callback does nothing.
        if (onOpenSettings)
            onOpenSettings();
    };
    // Must match the empty text: show() with an empty line returns early on a new bar and would
    // not hide it.
    setVisible(false);
}

juce::Rectangle<int> AudioStatusBar::area()
{
    // Below the switch plaque, left of the information box: over the hall, clear of the echoes.
    const auto band = EditorLayout::screenArea.toNearestInt();
    constexpr int width = 540, height = 36;
    return {band.getCentreX() - width / 2, EditorLayout::plaqueBounds().getBottom() + 12, width, height};
}

void AudioStatusBar::show(const juce::String& problem)
{
    if (problem == text)
        return;
    text = problem;
    setVisible(text.isNotEmpty());
    repaint();
}

void AudioStatusBar::resized()
{
    // In a bar of 540 by 36 the button lands at x 398, y 6, with 6 units free above, below and to
    // the right.
    settingsButton.setBounds(getWidth() - buttonWidth - margin, (getHeight() - buttonHeight) / 2, buttonWidth,
                             buttonHeight);
}

void AudioStatusBar::paint(juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced(1.0f);
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(153)));
    g.fillRoundedRectangle(r.translated(0.0f, 2.0f), 6.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xf2200709), 0.0f, r.getY(), juce::Colour(0xf20a0303),
                                           0.0f, r.getBottom(), false));
    g.fillRoundedRectangle(r, 6.0f);
    drawMetalOutline(g, r, 6.0f, 1.2f);

    // A lit warning lamp, then the line itself.
    const float lamp = 9.0f, cy = r.getCentreY();
    const juce::Rectangle<float> lampArea(r.getX() + 14.0f, cy - lamp / 2.0f, lamp, lamp);
    g.setColour(accentColour.withAlpha(static_cast<juce::uint8>(90)));
    g.fillEllipse(lampArea.expanded(3.0f));
    g.setColour(accentColour);
    g.fillEllipse(lampArea);

    const float textX = lampArea.getRight() + 10.0f;
    // With the button at x 398 the text runs from 34 to 388; a longer line ends in an ellipsis.
    const float textRight = static_cast<float>(settingsButton.getX()) - 10.0f;
    g.setColour(textColour);
    g.setFont(makeFont(13.0f, false, 0.0f));
    g.drawText(text,
               juce::Rectangle<float>(textX, r.getY(), juce::jmax(0.0f, textRight - textX), r.getHeight()),
               juce::Justification::centredLeft, true);
}
} // namespace vesk::gui
