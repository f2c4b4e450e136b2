/*
 * Paints a rotary knob from a plain set of values, so a knob can be drawn without a slider.
 * drawRotarySlider collects those values from the slider and its properties, and drawKnob paints
 * from back to front: track, value arc, shadow, image, hover disc, pointer, focus mark. Sizes come
 * from proportions, the arc's strength from intensity, and the rings go through strokeArc. Angles
 * are radians, clockwise from the top.
 */
#include "look/KnobLook.h"

#include "look/FocusMark.h"
#include "look/HeatColour.h"
#include "look/ImageCopies.h"
#include "look/ImageTable.h"
#include "look/LiteralDrawing.h"
#include "look/Palette.h"

#include <cmath>

namespace vesk::gui
{
namespace
{
// Angle 0 points up and grows clockwise, as in Path::addCentredArc, so pi / 2 gives (cx + radius,
// cy). The minus is there because y grows downwards.
juce::Point<float> onCircle(float cx, float cy, float radius, float angle)
{
    return {cx + radius * std::sin(angle), cy - radius * std::cos(angle)};
}

// An arc of the knob's rings, `width` wide, with rounded or square ends.
void strokeArc(juce::Graphics& g, float cx, float cy, float radius, float from, float to, float width,
               bool roundEnd)
{
    if (isLiteralDrawing())
    {
        juce::Path arc;
        arc.addCentredArc(cx, cy, radius, radius, 0.0f, from, to, true);
        g.strokePath(
            arc, juce::PathStrokeType(width, juce::PathStrokeType::curved,
                                      roundEnd ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt));
        return;
    }

    // The outline of that stroke, filled: the same band without the stroker's work at each of
    // the arc's many small joints.
    const float outer = radius + width * 0.5f, inner = radius - width * 0.5f, cap = width * 0.5f;
    const float pi = juce::MathConstants<float>::pi;
    juce::Path band;
    // The outline runs along the outer edge, round the far end, back along the inner edge and
    // round the near end; only this first arc starts a sub-path, the others join on. It needs from
    // <= to, or round ends would bulge into the band, so drawKnob sorts the value arc's angles.
    band.addCentredArc(cx, cy, outer, outer, 0.0f, from, to, true);
    const auto endCentre = onCircle(cx, cy, radius, to);
    if (roundEnd)
        band.addCentredArc(endCentre.x, endCentre.y, cap, cap, 0.0f, to, to + pi, false);
    else
        band.lineTo(onCircle(cx, cy, inner, to));
    band.addCentredArc(cx, cy, inner, inner, 0.0f, to, from, false);
    const auto startCentre = onCircle(cx, cy, radius, from);
    if (roundEnd)
        band.addCentredArc(startCentre.x, startCentre.y, cap, cap, 0.0f, from + pi, from + 2.0f * pi, false);
    band.closeSubPath();
    g.fillPath(band);
}
} // namespace

KnobLook::Proportions KnobLook::proportions(float width, float height, bool big)
{
    // Radius and track are lengths, the last three values fractions of the radius. A small knob of
    // 60 x 60 gets radius 22 and track radius 26, a big one of 100 x 100 about 40.2 and 43.4. The
    // shorter side must exceed 16 for small and 10 for big to leave a positive radius.
    const float r0 = juce::jmin(width, height) * 0.5f;
    if (big)
    {
        const float r = (r0 - 5.0f) / 1.12f;
        return {r, r * 1.08f, 3.4f, 0.08f, 0.34f, 0.05f};
    }
    const float r = r0 - 8.0f;
    return {r, r + 4.0f, 2.6f, 0.12f, 0.46f, 0.09f};
}

float KnobLook::intensity(float sliderPos, float origin)
{
    // Measured against the longer side of the origin: with origin 0.25, position 1 gives 1 but
    // position 0 only 0.33.
    return juce::jlimit(0.0f, 1.0f,
                        std::abs(sliderPos - origin) / juce::jmax(juce::jmax(1.0f - origin, origin), 0.05f));
}

juce::Colour KnobLook::arcGlowColour(float j)
{
    return heatColour(j * 0.45f + 0.55f).withAlpha(j * 0.16f + 0.16f);
}

float KnobLook::imageScale(float radius, int imageWidth)
{
    return 2.0f * radius / static_cast<float>(imageWidth);
}

void KnobLook::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    KnobState state{sliderPos, rotaryStartAngle, rotaryEndAngle};
    // A slider without these properties is drawn small, with its arc beginning at the start angle.
    state.big = slider.getProperties().getWithDefault("big", false);
    state.origin =
        static_cast<float>(static_cast<double>(slider.getProperties().getWithDefault("origin", 0.0)));
    state.hovered = slider.isMouseOverOrDragging();
    state.focused = slider.hasKeyboardFocus(false);
    drawKnob(g, {x, y, width, height}, state);
}

void KnobLook::drawKnob(juce::Graphics& g, juce::Rectangle<int> area, const KnobState& state)
{
    const float cx = static_cast<float>(area.getX()) + static_cast<float>(area.getWidth()) * 0.5f;
    const float cy = static_cast<float>(area.getY()) + static_cast<float>(area.getHeight()) * 0.5f;
    const float start = state.startAngle, end = state.endAngle, sliderPos = state.sliderPos;
    // With start -2, end 2 and sliderPos 0.75 the angle is 1; an origin of 0.5 lies at 0, so the
    // arc spans 1 radian.
    const float angle = start + sliderPos * (end - start);
    const bool hovered = state.hovered;
    const bool big = state.big;
    const auto p =
        proportions(static_cast<float>(area.getWidth()), static_cast<float>(area.getHeight()), big);
    const float r = p.radius;

    // Track.
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(178)));
    strokeArc(g, cx, cy, p.trackRadius, start, end, p.trackWidth + 2.0f, true);
    g.setColour(juce::Colour(0xff2c0c0e));
    strokeArc(g, cx, cy, p.trackRadius, start, end, p.trackWidth, true);

    // Value arc from the origin, glowing more the further it reaches.
    const float origin = state.origin;
    const float originAngle = start + origin * (end - start);
    const float delta = angle - originAngle;
    const float j = intensity(sliderPos, origin);
    // Right at the origin the round caps alone would leave a dot, so no arc is drawn there.
    if (std::abs(delta) > 0.01f)
    {
        g.setColour(arcGlowColour(j));
        strokeArc(g, cx, cy, p.trackRadius, juce::jmin(angle, originAngle), juce::jmax(angle, originAngle),
                  p.trackWidth * 3.4f, true);

        // 28 plain strokes colour the arc along its length; only the tip is rounded.
        for (int i = 0; i < 28; ++i)
        {
            // delta keeps its sign, so the strokes run from the origin to the pointer either way
            // and the last one is the tip. strokeArc rounds both its ends, so the tip is round in
            // both directions.
            const float a0 = originAngle + static_cast<float>(i) * delta / 28.0f;
            const float a1 = originAngle + static_cast<float>(i + 1) * delta / 28.0f;
            const float level = ((static_cast<float>(i) + 1.0f) / 28.0f * 0.8f + 0.2f) * (j * 0.7f + 0.4f);
            g.setColour(heatColour(juce::jlimit(0.0f, 1.0f, level)));
            strokeArc(g, cx, cy, p.trackRadius, juce::jmin(a0, a1), juce::jmax(a0, a1), p.trackWidth,
                      i == 27);
        }
    }

    // Drop shadow, a little below the knob.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(static_cast<juce::uint8>(178)), cx,
                                           cy + 0.15f * r, juce::Colours::transparentBlack, cx,
                                           cy + 1.15f * r, true));
    // The gradient is fully transparent at distance r from its centre, inside this wider ellipse,
    // so the shadow has no hard edge.
    g.fillEllipse(cx - 1.15f * r, cy + 0.12f * r - 1.15f * r, 2.3f * r, 2.3f * r);

    // The knob itself, upright at mid-range, turning with the value.
    const auto& image = getImage(big ? knobImage : knobSmallImage);
    if (image.isValid())
    {
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        const float scale = imageScale(r, image.getWidth());
        // Scaling and rotation work about the point (0, 0), so the image's centre is moved there
        // first and to the knob's centre last.
        const auto t = juce::AffineTransform::translation(-static_cast<float>(image.getWidth()) / 2.0f,
                                                          -static_cast<float>(image.getHeight()) / 2.0f)
                           .scaled(scale)
                           .rotated(angle - (start + end) / 2.0f)
                           .translated(cx, cy);
        drawImage(g, image, t);
    }

    if (hovered)
    {
        g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(15)));
        const float d = 2.2f * p.pointerEnd * r;
        g.fillEllipse(cx - d / 2.0f, cy - d / 2.0f, d, d);
    }

    // Pointer: a glow, then the white core.
    juce::Path pointer;
    pointer.startNewSubPath(onCircle(cx, cy, p.pointerStart * r, angle));
    pointer.lineTo(onCircle(cx, cy, p.pointerEnd * r, angle));
    // At least 2 wide: a small knob of radius 22 gives 1.98 and is raised to 2, with a glow of
    // 5.2.
    const float t = juce::jmax(r * p.pointerWidthFactor, 2.0f);
    g.setColour(accentColour.withAlpha(static_cast<juce::uint8>(hovered ? 191 : 128)));
    g.strokePath(pointer,
                 juce::PathStrokeType(2.6f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(juce::Colours::white);
    g.strokePath(pointer,
                 juce::PathStrokeType(t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (state.focused)
        drawFocusMark(g, area.toFloat().reduced(2.0f), static_cast<float>(area.getWidth()) * 0.16f);
}
} // namespace vesk::gui
