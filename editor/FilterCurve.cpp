/*
 * Draws the combined response of the low and high cut as a glowing line over a faint grid. show()
 * stores the two cutoffs, the only state here, and asks for a repaint; paint() then hands the
 * whole component area to paintFilterDisplay(). That method builds both filters' coefficients
 * afresh, multiplies their magnitudes at points spread evenly over a logarithmic axis and plots
 * the result in decibels.
 */
#include "editor/FilterCurve.h"

#include "engine/LoopFilters.h"
#include "look/DrawingKit.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace vesk::gui
{
FilterCurve::FilterCurve()
{
    setInterceptsMouseClicks(false, false);
}

void FilterCurve::show(float lowCutHz, float highCutHz)
{
    // The editor's tick calls this through refreshViews() even when nothing moved, so equal
    // cutoffs must end here or the curve would be rebuilt at each tick.
    if (lowCutHz == lowCut && highCutHz == highCut)
        return;
    lowCut = lowCutHz;
    highCut = highCutHz;
    repaint();
}

void FilterCurve::paint(juce::Graphics& g)
{
    paintFilterDisplay(g, getLocalBounds().toFloat());
}

void FilterCurve::paintFilterDisplay(juce::Graphics& g, juce::Rectangle<float> area) const
{
    // The two loop filters' combined response, as they would be at 48 kHz.
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // Logarithmic from 20 Hz at the left edge to 20 kHz (20 * 1000) at the right: 200 Hz lies a
    // third of the way across.
    auto xOf = [&](float f) { return x + w * std::log(f / 20.0f) / std::log(1000.0f); };
    // 6 dB is the top edge and -30 dB the bottom, with values beyond them held at the edge. 0 dB
    // falls h * 6 / 36 below the top, where the horizontal grid line is drawn.
    auto yOf = [&](float db) { return y - (juce::jlimit(-30.0f, 6.0f, db) - 6.0f) * h / 36.0f; };

    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(13)));
    if (h > 0.0f)
        for (float f : {100.0f, 1000.0f, 10000.0f})
            g.fillRect(juce::Rectangle<float>(static_cast<float>(juce::roundToInt(xOf(f))), y, 1.0f, h));
    if (w > 0.0f)
        g.fillRect(
            juce::Rectangle<float>(x, static_cast<float>(juce::roundToInt(y + h * 6.0f / 36.0f)), w, 1.0f));

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    constexpr auto q = engine::LoopFilters::q;
    const auto highPass = Coefficients::makeHighPass(48000.0, lowCut, q);
    // The cap keeps the cutoff below 24 kHz, half the sample rate used here, which the filter
    // design needs.
    const auto lowPass = Coefficients::makeLowPass(48000.0, juce::jmin(highCut, 20000.0f), q);

    juce::Path stroke, fill;
    fill.startNewSubPath(xOf(20.0f), y + h);
    for (int i = 0; i <= 90; ++i)
    {
        const double f = 20.0 * std::pow(1000.0, i / 90.0);
        const double m =
            lowPass->getMagnitudeForFrequency(f, 48000.0) * highPass->getMagnitudeForFrequency(f, 48000.0);
        // A magnitude of zero has no logarithm, so it counts as -100 dB, which yOf() then draws on
        // the bottom edge.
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
    // The wide translucent stroke goes first, so that the thin solid line lies on top of its own
    // glow.
    const juce::PathStrokeType curve(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour(accentColour.withAlpha(static_cast<juce::uint8>(89)));
    g.strokePath(stroke, curve);
    g.setColour(textColour);
    g.strokePath(stroke,
                 juce::PathStrokeType(1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace vesk::gui
