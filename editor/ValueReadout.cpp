/*
 * Shows one knob's value as text and passes a double-click on to its owner. `textArea` works out
 * the rectangle from the knob's centre and radius; the constructor takes the component's bounds
 * from it, and `paint` shifts the origin back so that drawing uses the same coordinates.
 */
#include "editor/ValueReadout.h"

#include "look/KnobCaption.h"
#include "look/Palette.h"
#include "look/Text.h"

namespace vesk::gui
{
ValueReadout::ValueReadout(Style s, juce::Point<float> c, float r) : style(s), centre(c), radius(r)
{
    setInterceptsMouseClicks(true, false);
    setTooltip("Double-click to type a value");
    // Rounded outwards to whole pixels, so a fractional text rectangle is not cut at its edges.
    setBounds(textArea().getSmallestIntegerContainer());
}

void ValueReadout::mouseDoubleClick(const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

juce::Rectangle<float> ValueReadout::textArea() const
{
    const float cx = centre.x, cy = centre.y, r = radius;
    switch (style)
    {
    case Style::big:
    {
        const bool large = r > 40.0f;
        // With a radius of 50 the top is 56 + 18 - 10 = 64 below the centre. The limit of 40 also
        // picks the font size in `paint`; change both together.
        return {cx - 90.0f, cy + r * 1.12f + (large ? 18.0f : 13.0f) - 10.0f, 180.0f, 20.0f};
    }
    case Style::mixLine:
        return {cx - 80.0f, cy + r + 9.0f, 160.0f, 14.0f};
    case Style::caption:
        break;
    }
    return {cx - 45.0f, cy + r + 19.0f, 90.0f, 14.0f};
}

void ValueReadout::show(const juce::String& newText, bool newHighlighted)
{
    // Masked before the comparison, so hovering a knob of another style causes no repaint.
    newHighlighted = newHighlighted && style == Style::caption; // only the small captions react

    if (newText == text && newHighlighted == highlighted)
        return;
    text = newText;
    highlighted = newHighlighted;
    repaint();
}

void ValueReadout::paint(juce::Graphics& g)
{
    // Drawn in design units, where the captions have always been.
    g.addTransform(
        juce::AffineTransform::translation(-static_cast<float>(getX()), -static_cast<float>(getY())));
    switch (style)
    {
    case Style::big:
        g.setColour(textColour);
        g.setFont(makeFont(radius > 40.0f ? 15.0f : 12.5f, false, 0.0f));
        g.drawText(text, textArea(), juce::Justification::centred, true);
        break;
    case Style::mixLine:
        g.setColour(midColour);
        g.setFont(makeFont(10.5f, true, 0.08f));
        g.drawText("MIX  " + text, textArea(), juce::Justification::centred, true);
        break;
    case Style::caption:
        // Placed from the knob, not from `textArea`: the two layouts must agree, or the
        // component's bounds clip the text.
        drawKnobCaption(g, centre, radius, {}, text, highlighted);
        break;
    }
}
} // namespace vesk::gui
