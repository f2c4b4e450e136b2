/*
 * Paints the editor's shared surfaces from primitives and table images, and turns glow or
 * intensity values into opacities. Layers go down from back to front: stone, darkening, veins and
 * top shade for the background; shadow, body, ring, rim and title for a section. The alpha
 * calculations are separate from the drawing, so a caller can work out a glow's strength or draw
 * its light alone. Much of the order matters because a Graphics context carries its fill and
 * opacity from one call to the next.
 */
#include "look/Surfaces.h"

#include "look/ImageCopies.h"
#include "look/ImageTable.h"
#include "look/LiteralDrawing.h"
#include "look/Palette.h"
#include "look/Text.h"

#include <cmath>

namespace vesk::gui
{
void drawMetalOutline(juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, float thickness)
{
    // Bright top edge, dark middle, a lighter band low down, dark bottom: lit from above.
    juce::ColourGradient metal(juce::Colour(0xffd9d9dc), 0.0f, r.getY(), juce::Colour(0xff3a3a3e), 0.0f,
                               r.getY() + r.getHeight(), false);
    metal.addColour(0.18, juce::Colour(0xff77787c));
    metal.addColour(0.55, juce::Colour(0xff2a2a2d));
    metal.addColour(0.85, juce::Colour(0xff6d6e72));
    g.setGradientFill(metal);
    // The stroke is centred on the edge of r, so half the thickness falls outside it: 0.65 pixels
    // for a rim of 1.3.
    g.drawRoundedRectangle(r, cornerSize, thickness);
}

void drawEngravedLine(juce::Graphics& g, float x1, float x2, float y, float strength)
{
    const juce::Colour clear(0x00ffffff);
    // Both ends are fully transparent, so the line has no visible start or stop. At a strength of
    // 0.5 the alpha rises through 0.4 to 0.5 in the middle.
    juce::ColourGradient line(clear, x1, y, clear, x2, y, false);
    line.addColour(0.2, juce::Colour(0xff6d6e72).withAlpha(0.8f * strength));
    line.addColour(0.5, juce::Colour(0xffbdbec2).withAlpha(strength));
    line.addColour(0.8, juce::Colour(0xff6d6e72).withAlpha(0.8f * strength));
    g.setGradientFill(line);
    g.fillRect(juce::Rectangle<float>(x1, y, x2 - x1, 1.0f));

    g.setColour(juce::Colours::black.withAlpha(0.6f * strength));
    // The dark line just below makes the groove look cut in. It is a tenth shorter at each end,
    // because its flat colour does not fade: a line from 14 to 114 gets a shadow from 24 to 104.
    g.fillRect(juce::Rectangle<float>(x1 + 0.1f * (x2 - x1), y + 1.0f, 0.8f * (x2 - x1), 1.0f));
}

float veinsOpacity(float glow, double time)
{
    // The sines are taken in double and narrowed afterwards, so a large time value keeps its
    // precision.
    const auto s1 = static_cast<float>(std::sin(time * 3.1));
    const auto s2 = static_cast<float>(std::sin(time * 1.7 + 0.5));
    // The product of the sines moves the first factor between 0.70 and 1.00. With no glow the
    // opacity rests at 0.1; at full glow it moves within about 0.60 to 0.82.
    return juce::jlimit(0.0f, 1.0f, (s1 * 0.15f * s2 + 0.85f) * (std::pow(glow, 1.4f) * 0.72f) + 0.1f);
}

void drawBackground(juce::Graphics& g, juce::Rectangle<float> bounds, float glow, double time)
{
    // The stone is opaque and covers the bounds, so only the literal drawing needs the black
    // beneath it.
    const auto& stone = getImage(stoneImage);
    if (isLiteralDrawing() || !stone.isValid())
        g.fillAll(juce::Colours::black);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // Images are drawn with the opacity of the current fill, so one left by an earlier colour
    // would make the stone translucent.
    g.setOpacity(1.0f);
    drawImage(g, stone, bounds, juce::RectanglePlacement::fillDestination);

    g.setColour(juce::Colours::black.withAlpha(backgroundDarkening(glow)));
    g.fillRect(bounds);

    // The veins breathe with two slow sines and grow with the glow.
    g.setOpacity(veinsOpacity(glow, time));
    drawImage(g, getImage(veinsImage), bounds, juce::RectanglePlacement::fillDestination);
    g.setOpacity(1.0f);

    fillAxisGradient(g, {bounds.getX(), bounds.getY(), bounds.getWidth(), topShadeDepth},
                     juce::Colours::black.withAlpha(topShadeAlpha), 0.0f, juce::Colours::transparentBlack,
                     topShadeDepth, true);
}

void fillAxisGradient(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour c1, float p1,
                      juce::Colour c2, float p2, bool vertical)
{
    if (isLiteralDrawing())
    {
        g.setGradientFill(vertical ? juce::ColourGradient(c1, 0.0f, p1, c2, 0.0f, p2, false)
                                   : juce::ColourGradient(c1, p1, 0.0f, c2, p2, 0.0f, false));
        g.fillRect(area);
        return;
    }

    // One strip per device pixel; each takes the gradient's colour at the strip's leading edge,
    // where the renderer would sample it.
    const float device = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At a display scale of 2 a strip is half a unit deep, so the 110-unit top shade takes 220
    // strips.
    const float step = 1.0f / device;
    const float from = vertical ? area.getY() : area.getX();
    const float to = vertical ? area.getBottom() : area.getRight();
    // Strips outside the area being painted cost a call each and draw nothing.
    const auto clip = g.getClipBounds().toFloat();
    // The extra strip on each side keeps those that start just before the clip but reach into it.
    const float clipFrom = (vertical ? clip.getY() : clip.getX()) - step;
    const float clipTo = (vertical ? clip.getBottom() : clip.getRight()) + step;
    // The loop steps from the edge of the area, not of the clip, so a partial repaint puts the
    // same strips and colours in the same places as a full one.
    for (float at = from; at < to; at += step)
    {
        if (at < clipFrom || at > clipTo)
            continue;
        // p1 and p2 must differ, but p1 may be the larger for a reversed gradient. For the top
        // shade, 55 of 110 gives t = 0.5 and about half the starting alpha.
        const float t = juce::jlimit(0.0f, 1.0f, (at - p1) / (p2 - p1));
        // The last strip is cut short where the area does not divide evenly, so nothing spills
        // past it.
        const float end = juce::jmin(at + step, to);
        g.setColour(c1.interpolatedWith(c2, t));
        g.fillRect(vertical ? juce::Rectangle<float>(area.getX(), at, area.getWidth(), end - at)
                            : juce::Rectangle<float>(at, area.getY(), end - at, area.getHeight()));
    }
}

float logoGlowAlpha(float intensity)
{
    // Up to an intensity of 0.1 the alpha stays at 0.18. It is 0.455 at 0.55 and 0.73 at 1.
    return smoothStep(juce::jlimit(0.0f, 1.0f, (intensity - 0.1f) / 0.9f)) * 0.55f + 0.18f;
}

juce::Rectangle<float> logoGlowBounds(juce::Rectangle<float> r)
{
    const float cx = r.getX() + r.getWidth() / 2.0f;
    const float cy = r.getY() + r.getHeight() / 2.0f + 6.0f;
    // Repeats the geometry of drawLogoLight: radius 170, squash 0.36, centre 6 pixels low. Change
    // them together, or the bounds no longer cover the glow. For r of 200 by 60 at the origin, the
    // glow spans -70 to 270 across and -25.2 to 97.2 down; the union adds any part of r outside
    // that.
    return juce::Rectangle<float>(cx - 170.0f, cy - 170.0f * 0.36f, 340.0f, 340.0f * 0.36f).getUnion(r);
}

void drawLogoGlow(juce::Graphics& g, juce::Rectangle<float> r, float intensity)
{
    drawLogoLight(g, r, logoGlowAlpha(intensity));
    // drawLogoLight restores the caller's graphics state, including its opacity, so full opacity
    // is set before the logo is drawn.
    g.setOpacity(1.0f);
    drawImage(g, getImage(logoImage), r, juce::RectanglePlacement::centred);
}

void drawLogoLight(juce::Graphics& g, juce::Rectangle<float> r, float alpha)
{
    // A flat glow: a circle squashed to 0.36 of its height.
    const float cx = r.getX() + r.getWidth() / 2.0f;
    const float cy = r.getY() + r.getHeight() / 2.0f + 6.0f;
    // Without the saved state the squash would stay in force for everything drawn afterwards.
    const juce::Graphics::ScopedSaveState save(g);
    // Scaling about the glow's own centre keeps that centre in place, and flattens the gradient
    // together with the ellipse.
    g.addTransform(juce::AffineTransform::scale(1.0f, 0.36f, cx, cy));
    g.setGradientFill(juce::ColourGradient(accentColour.withAlpha(alpha), cx, cy,
                                           juce::Colours::transparentBlack, cx + 170.0f, cy, true));
    g.fillEllipse(cx - 170.0f, cy - 170.0f, 340.0f, 340.0f);
}

float sectionGlowAlpha(float glow)
{
    const float s = smoothStep(juce::jlimit(0.0f, 1.0f, (glow - 0.2f) / 0.8f));
    // Below the cutoff the result is exactly 0, which makes drawSectionRing return early instead
    // of stroking an invisible ring. A glow of 0.6 gives s = 0.5 and an alpha of 0.175.
    return s > 0.01f ? 0.35f * s : 0.0f;
}

void drawSectionRing(juce::Graphics& g, juce::Rectangle<float> r, float alpha)
{
    if (alpha <= 0.0f)
        return;
    g.setColour(accentColour.withAlpha(alpha));
    // The inset places the one-pixel ring between 2 and 3 pixels inside r, clear of the metal rim
    // along the edge.
    g.drawRoundedRectangle(juce::Rectangle<float>(r.getX() + 2.5f, r.getY() + 2.5f,
                                                  juce::jmax(r.getWidth() - 5.0f, 0.0f),
                                                  juce::jmax(r.getHeight() - 5.0f, 0.0f)),
                           5.5f, 1.0f);
}

void drawSection(juce::Graphics& g, juce::Rectangle<float> r, const juce::String& title, float glow)
{
    // The shadow reaches 1 pixel past the sides and 4 below r. It must come before the body, which
    // is slightly translucent and would otherwise be darkened from above.
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(115)));
    g.fillRoundedRectangle(juce::Rectangle<float>(r.getX() - 1.0f, r.getY() + 2.0f,
                                                  juce::jmax(r.getWidth() + 2.0f, 0.0f),
                                                  juce::jmax(r.getHeight() + 2.0f, 0.0f)),
                           8.0f);

    g.setGradientFill(juce::ColourGradient(juce::Colour(0xe0141416), 0.0f, r.getY(), juce::Colour(0xf0080808),
                                           0.0f, r.getBottom(), false));
    g.fillRoundedRectangle(r, 7.0f);

    drawSectionRing(g, r, sectionGlowAlpha(glow));

    drawMetalOutline(g, r, 7.0f, 1.2f);

    if (title.isEmpty())
        return;

    const auto font = makeFont(13.0f, true, 0.14f);
    g.setFont(font);
    g.setColour(textColour);
    // The title sits above r, from 25 to 7 pixels over its top edge, so callers need to leave that
    // much room and include it when they repaint.
    g.drawText(title, juce::Rectangle<float>(r.getX() + 2.0f, r.getY() - 25.0f, r.getWidth(), 18.0f),
               juce::Justification::centredLeft, true);

    // Measured with the font the title was drawn in, so the underline follows the text: 80 pixels
    // of text give a line of 110 that fades out exactly at its end.
    const float tw = textWidth(font, title);
    g.setGradientFill(juce::ColourGradient(accentColour, r.getX() + 2.0f, 0.0f, accentColour.withAlpha(0.0f),
                                           r.getX() + 2.0f + tw + 30.0f, 0.0f, false));
    g.fillRect(juce::Rectangle<float>(r.getX() + 2.0f, r.getY() - 6.0f, tw + 30.0f, 1.5f));
}
} // namespace vesk::gui
