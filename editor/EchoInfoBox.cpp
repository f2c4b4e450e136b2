/*
 * Draws a small box with two lines of text and turns double-clicks on it into callbacks. Painting
 * and hit testing both work in design units from the same tempo line rectangle, so what is seen
 * and what is clicked move together. New texts arrive through show, which requests the repaint
 * that puts them on screen.
 */
#include "editor/EchoInfoBox.h"

#include "editor/EditorLayout.h"
#include "look/DrawingKit.h"

namespace vesk::gui
{
EchoInfoBox::EchoInfoBox()
{
    setInterceptsMouseClicks(true, false);
}

void EchoInfoBox::mouseDoubleClick(const juce::MouseEvent& e)
{
    // The box is drawn in the editor's design units, offset by this component's place.
    const auto origin = getParentComponent() != nullptr
                            ? getParentComponent()->getPosition().toFloat() + getPosition().toFloat()
                            : getPosition().toFloat();
    // Only the height is compared, so everything from the top of the tempo line downwards counts
    // as tempo. With no tempo handler set, the click falls through to the general one.
    if (onTempoDoubleClick && (e.position + origin).y >= tempoLineArea().getY())
        onTempoDoubleClick();
    else if (onDoubleClick)
        onDoubleClick();
}

juce::Rectangle<float> EchoInfoBox::boxArea()
{
    const auto& s = EditorLayout::screenArea;
    // The right margin is 196 - 176 = 20 units.
    return {s.getX() + s.getWidth() - 196.0f, s.getY() + 26.0f, 176.0f, 52.0f};
}

juce::Rectangle<float> EchoInfoBox::tempoLineArea()
{
    const auto box = boxArea();
    return {box.getX(), box.getY() + 33.0f, box.getWidth(), 19.0f};
}

void EchoInfoBox::show(const juce::String& delayLine, const juce::String& tempoLine)
{
    // Unchanged texts end here, so frequent calls cause no repaints.
    if (delayLine == delayText && tempoLine == tempoText)
        return;
    delayText = delayLine;
    tempoText = tempoLine;
    repaint();
}

void EchoInfoBox::paint(juce::Graphics& g)
{
    // Drawn in design units; the parent places this component over the box and its shadow.
    const auto origin = getParentComponent() != nullptr
                            ? getParentComponent()->getPosition().toFloat() + getPosition().toFloat()
                            : getPosition().toFloat();
    g.addTransform(juce::AffineTransform::translation(-origin.x, -origin.y));

    const auto box = boxArea();
    const float bx = box.getX(), by = box.getY();
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(153)));
    g.fillRoundedRectangle(box.translated(0.0f, 3.0f), 6.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xf0120607), 0.0f, by, juce::Colour(0xf0050202), 0.0f,
                                           by + 52.0f, false));
    g.fillRoundedRectangle(box, 6.0f);
    drawMetalOutline(g, box, 6.0f, 1.2f);

    const juce::Rectangle<float> delayRow(bx, by + 3.0f, 176.0f, 34.0f);
    g.setFont(makeFont(22.0f, true, 0.06f));
    g.setColour(accentColour.withAlpha(static_cast<juce::uint8>(89)));
    // Four faint copies, each 1.2 units off in one direction, form a glow. The bright text has to
    // follow them to stay on top.
    for (auto offset : {juce::Point<float>(-1.2f, 0.0f), {1.2f, 0.0f}, {0.0f, -1.2f}, {0.0f, 1.2f}})
        g.drawText(delayText, delayRow + offset, juce::Justification::centred, true);
    g.setColour(juce::Colour(0xffff4a44));
    g.drawText(delayText, delayRow, juce::Justification::centred, true);

    g.setColour(midColour);
    g.setFont(makeFont(10.0f, true, 0.12f));
    g.drawText(tempoText, tempoLineArea(), juce::Justification::centred, true);
}
} // namespace vesk::gui
