// DelayEditor: everything the editor paints itself, beneath the knobs and the plaque.
#include "editor/DelayEditor.h"

#include "editor/EditorLayout.h"
#include "engine/DelayProcessor.h"
#include "look/DrawingKit.h"

#include <cmath>

namespace vesk::gui
{
void DelayEditor::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    {
        // The echo display covers its band with opaque black, so the background need not be
        // drawn there (its edge rows still are, for fractional window scales).
        const juce::Graphics::ScopedSaveState save(g);
        if (!isLiteralDrawing())
            g.excludeClipRegion(EditorLayout::screenArea.reduced(0.0f, 1.0f).toNearestInt());
        drawBackground(g, {0.0f, 0.0f, w, h}, echo.glow, echo.clock);
    }
    drawLogoGlow(g, EditorLayout::logoArea, echo.glow);

    // The menu mark under the logo.
    const float cx = EditorLayout::logoArea.getX() + EditorLayout::logoArea.getWidth() * 0.5f;
    const float b = EditorLayout::logoArea.getY() + EditorLayout::logoArea.getHeight() - 1.0f;
    juce::Path mark;
    mark.addTriangle(cx - 5.0f, b - 2.5f, cx + 5.0f, b - 2.5f, cx, b + 3.0f);
    g.setColour(logoButton.isHovered ? accentColour : dimColour.brighter(0.3f));
    g.fillPath(mark);

    drawSection(g, EditorLayout::inMeterArea, {}, 0.0f);
    drawSection(g, EditorLayout::outMeterArea, {}, 0.0f);
    drawMeter(g, EditorLayout::inMeterArea, "IN", inputMeter);
    drawMeter(g, EditorLayout::outMeterArea, "OUT", outputMeter);
    drawEngravedLine(g, 30.0f, w - 30.0f, 106.0f, 0.7f);

    paintEchoScreen(g);

    const auto& tape = EditorLayout::tapeArea;
    const auto& filter = EditorLayout::filterArea;
    drawSection(g, tape, "TAPE", echo.glow);
    drawSection(g, filter, "FILTER", echo.glow);
    paintTapeDisplay(g, {tape.getX() + 10.0f, tape.getY() + 12.0f, tape.getWidth() - 20.0f, 88.0f});
    paintFilterDisplay(g, {filter.getX() + 10.0f, filter.getY() + 12.0f, filter.getWidth() - 20.0f, 88.0f});

    paintKnobCaptions(g);
}

void DelayEditor::paintKnobCaptions(juce::Graphics& g) const
{
    for (const auto& knob : knobs)
    {
        const float cx = knob.centreX, cy = knob.centreY, r = knob.radius;
        const auto text = knobValueText(knob);
        if (knob.big)
        {
            const bool large = r > 40.0f;
            g.setColour(textColour);
            g.setFont(makeFont(large ? 16.0f : 12.5f, true, 0.16f));
            const float top = cy - r * 1.12f - (large ? 22.0f : 16.0f);
            g.drawText(knob.label, juce::Rectangle<float>(cx - 110.0f, top - 12.0f, 220.0f, 24.0f),
                       juce::Justification::centred, true);
            g.setFont(makeFont(large ? 15.0f : 12.5f, false, 0.0f));
            g.drawText(text,
                       juce::Rectangle<float>(cx - 90.0f, cy + r * 1.12f + (large ? 18.0f : 13.0f) - 10.0f,
                                              180.0f, 20.0f),
                       juce::Justification::centred, true);
        }
        else if (knob.paramId == engine::ParameterIds::mix)
        {
            g.setColour(midColour);
            g.setFont(makeFont(10.5f, true, 0.08f));
            g.drawText("MIX  " + text, juce::Rectangle<float>(cx - 80.0f, cy + r + 9.0f, 160.0f, 14.0f),
                       juce::Justification::centred, true);
        }
        else
        {
            drawKnobCaption(g, {cx, cy}, r, knob.label, text, knob.slider.isMouseOverOrDragging());
        }
    }
}

void DelayEditor::paintTapeDisplay(juce::Graphics& g, juce::Rectangle<float> area) const
{
    // The first eight repeats of each channel on a time axis.
    const float delay = juce::jmax(delayProcessor.displayDelayMs.load() * 0.001f, 0.02f);
    const float fb = value(engine::ParameterIds::feedback) * 0.01f;
    const float off = value(engine::ParameterIds::offset) * 0.01f;
    const bool pingPong = value(engine::ParameterIds::pingpong) > 0.5f;
    const float span = (juce::jmax(off, 0.0f) + 1.0f) * (delay * 8.0f) * 1.05f;
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float midY = y + h * 0.5f;

    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(20)));
    if (w > 0.0f)
        g.fillRect(juce::Rectangle<float>(x, static_cast<float>(juce::roundToInt(midY)), w, 1.0f));

    g.setColour(dimColour.brighter(0.4f));
    g.setFont(makeFont(9.5f, true, 0.0f));
    g.drawText("L", juce::Rectangle<float>(x + 2.0f, y, 12.0f, 11.0f), juce::Justification::centredLeft,
               true);
    g.drawText("R", juce::Rectangle<float>(x + 2.0f, y + h - 11.0f, 12.0f, 11.0f),
               juce::Justification::centredLeft, true);
    g.drawText(juce::String(span, 2) + " s",
               juce::Rectangle<float>(x + w - 44.0f, y + h - 11.0f, 44.0f, 11.0f),
               juce::Justification::centredRight, true);

    g.setColour(juce::Colours::white);
    g.fillRect(juce::Rectangle<float>(x + 16.0f, y + 4.0f, 2.0f, h - 8.0f));

    for (int i = 1; i <= 8; ++i)
    {
        const float level = std::pow(fb, static_cast<float>(i - 1));
        const float upper = static_cast<float>(i) * delay;
        const float lower = static_cast<float>(i) * delay * (1.0f + off);
        if (pingPong)
            drawTap(g, area, span, midY, i % 2 == 1 ? upper : lower, level, i % 2 == 0);
        else
        {
            drawTap(g, area, span, midY, upper, level, false);
            drawTap(g, area, span, midY, lower, level, true);
        }
    }
}

void DelayEditor::drawTap(juce::Graphics& g, juce::Rectangle<float> area, float span, float midY, float time,
                          float level, bool lower) const
{
    const float p = juce::jlimit(0.0f, 1.0f, time / span);
    const float barX = area.getX() + 16.0f + (area.getWidth() - 20.0f) * p;
    float db = level > 0.0f ? 20.0f * std::log10(level) : -100.0f;
    if (db < -100.0f)
        db = -100.0f;
    const float n = juce::jlimit(0.0f, 1.0f, (db + 48.0f) / 48.0f);
    const float length = (area.getHeight() * 0.5f - 6.0f) * n;
    if (length < 1.0f)
        return;

    const float top = lower ? midY + 1.0f : midY - length;
    g.setColour(heatColour(level * 0.6f + 0.35f));
    g.fillRect(juce::Rectangle<float>(barX - 1.5f, top, 3.0f, length));

    const float tip = lower ? top + length : top;
    g.setColour(juce::Colours::white.withAlpha(juce::jlimit(0.0f, 1.0f, level * 0.8f + 0.2f)));
    g.fillEllipse(barX - 2.0f, tip - 2.0f, 4.0f, 4.0f);
}

void DelayEditor::paintFilterDisplay(juce::Graphics& g, juce::Rectangle<float> area) const
{
    // The two loop filters' combined response, as they would be at 48 kHz.
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    auto xOf = [&](float f) { return x + w * std::log(f / 20.0f) / std::log(1000.0f); };
    auto yOf = [&](float db) { return y - (juce::jlimit(-30.0f, 6.0f, db) - 6.0f) * h / 36.0f; };

    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(13)));
    if (h > 0.0f)
        for (float f : {100.0f, 1000.0f, 10000.0f})
            g.fillRect(juce::Rectangle<float>(static_cast<float>(juce::roundToInt(xOf(f))), y, 1.0f, h));
    if (w > 0.0f)
        g.fillRect(
            juce::Rectangle<float>(x, static_cast<float>(juce::roundToInt(y + h * 6.0f / 36.0f)), w, 1.0f));

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    const auto highPass = Coefficients::makeHighPass(48000.0, value(engine::ParameterIds::lowcut), 0.6f);
    const auto lowPass =
        Coefficients::makeLowPass(48000.0, juce::jmin(value(engine::ParameterIds::highcut), 20000.0f), 0.6f);

    juce::Path stroke, fill;
    fill.startNewSubPath(xOf(20.0f), y + h);
    for (int i = 0; i <= 90; ++i)
    {
        const double f = 20.0 * std::pow(1000.0, i / 90.0);
        const double m =
            lowPass->getMagnitudeForFrequency(f, 48000.0) * highPass->getMagnitudeForFrequency(f, 48000.0);
        float db = m > 0.0 ? static_cast<float>(20.0 * std::log10(m)) : -100.0f;
        if (db < -100.0f)
            db = -100.0f;
        const juce::Point<float> point{xOf(static_cast<float>(f)), yOf(db)};
        if (i == 0)
            stroke.startNewSubPath(point);
        else
            stroke.lineTo(point);
        fill.lineTo(point);
    }
    fill.lineTo(x + w, y + h);
    fill.closeSubPath();

    g.setGradientFill(juce::ColourGradient(accentColour.withAlpha(static_cast<juce::uint8>(71)), 0.0f, y,
                                           accentColour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, y + h,
                                           false));
    g.fillPath(fill);
    const juce::PathStrokeType curve(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour(accentColour.withAlpha(static_cast<juce::uint8>(89)));
    g.strokePath(stroke, curve);
    g.setColour(textColour);
    g.strokePath(stroke,
                 juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace vesk::gui
