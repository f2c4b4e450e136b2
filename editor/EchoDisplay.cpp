// DelayEditor: the echo display across the middle of the window.
#include "editor/DelayEditor.h"

#include "BinaryData.h"
#include "editor/EditorLayout.h"
#include "editor/Readouts.h"
#include "engine/DelayProcessor.h"
#include "look/DrawingKit.h"

#include <cmath>

namespace vesk::gui
{
namespace
{
// The banner behind the echoes, decoded once per process.
const juce::Image& corridorImage()
{
    static const juce::Image image = decodeResource(BinaryData::corridor_png, BinaryData::corridor_pngSize);
    return image;
}

juce::Colour withFraction(juce::Colour c, float alpha)
{
    return c.withAlpha(juce::jlimit(0.0f, 1.0f, alpha));
}

// The hall behind the echoes, at `opacity` over the black band.
void paintBanner(juce::Graphics& g, juce::Rectangle<float> s, float opacity)
{
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    if (isLiteralDrawing())
    {
        g.setOpacity(opacity);
        drawImageStretched(g, corridorImage(), s);
        g.setOpacity(1.0f);
        return;
    }

    // The opaque banner, then black over it, is the banner at that opacity over black: a plain
    // copy and a flat fill cost less than blending every pixel of the image.
    g.setOpacity(1.0f);
    drawImageStretched(g, corridorImage(), s);
    g.setColour(juce::Colours::black.withAlpha(juce::jlimit(0.0f, 1.0f, 1.0f - opacity)));
    g.fillRect(s);
}

// Darker towards both ends of the band, clear between 12 % and 90 % of its width.
void paintVignette(juce::Graphics& g, juce::Rectangle<float> s)
{
    const auto left = juce::Colours::black.withAlpha(static_cast<juce::uint8>(178));
    const auto right = juce::Colours::black.withAlpha(static_cast<juce::uint8>(128));
    const float clearFrom = s.getX() + 0.12f * s.getWidth(), clearTo = s.getX() + 0.9f * s.getWidth();
    if (isLiteralDrawing())
    {
        juce::ColourGradient vignette(left, s.getX(), 0.0f, right, s.getRight(), 0.0f, false);
        vignette.addColour(0.12, juce::Colours::transparentBlack);
        vignette.addColour(0.90, juce::Colours::transparentBlack);
        g.setGradientFill(vignette);
        g.fillRect(s);
        return;
    }

    // The clear middle is most of the band: fill only the two dark ends.
    fillAxisGradient(g, s.withRight(clearFrom), left, s.getX(), juce::Colours::transparentBlack, clearFrom,
                     false);
    fillAxisGradient(g, s.withLeft(clearTo), juce::Colours::transparentBlack, clearTo, right, s.getRight(),
                     false);
}

// How many repeats to draw: until the level falls below 2 %, at most 24.
int repeatsShown(float fb)
{
    if (fb < 0.01f)
        return 1;
    if (fb >= 1.0f)
        return EchoAnimation::maxRepeats;
    const int n = static_cast<int>(std::log(0.02f) / std::log(juce::jmax(fb, 0.05f))) + 1;
    return juce::jmin(n, EchoAnimation::maxRepeats);
}
} // namespace

void DelayEditor::paintEchoScreen(juce::Graphics& g) const
{
    const auto& s = EditorLayout::screenArea;
    g.setColour(juce::Colours::black);
    g.fillRect(s);

    {
        const juce::Graphics::ScopedSaveState save(g);
        g.reduceClipRegion(s.toNearestInt());

        paintBanner(g, s, 0.55f + 0.45f * echo.glow);

        const float fb = value(engine::ParameterIds::feedback) * 0.01f;
        const float mixF = value(engine::ParameterIds::mix) * 0.01f;
        const bool pingPong = value(engine::ParameterIds::pingpong) > 0.5f;
        const float delay = juce::jmax(delayProcessor.displayDelayMs.load() * 0.001f, 0.02f);
        const float beat = 60.0f / juce::jmax(delayProcessor.displayBpm.load(), 20.0f);

        // Where the host's beats fall on the same time axis.
        for (int i = 1; i <= 64; ++i)
        {
            const float n = static_cast<float>(i) * beat / delay;
            if (n > 24.0f)
                break;
            const auto p = EchoAnimation::echoPoint(n);
            const float sc = EchoAnimation::echoScale(n);
            g.setColour(withFraction(accentColour, 0.14f * sc + 0.1f));
            g.drawLine(p.x, p.y + 4.0f * sc, p.x, p.y + 0.08f * s.getHeight() * sc + 3.0f,
                       juce::jmax(1.4f * sc, 0.6f));
        }

        // The repeats, farthest first; the dry hit last and on top.
        const float age0 = static_cast<float>(echo.clock) - echo.onsetTime;
        for (int n = repeatsShown(fb); n >= 0; --n)
        {
            const auto nf = static_cast<float>(n);
            float m = n == 0 ? 1.0f : std::pow(fb, nf) * (0.65f * mixF + 0.35f);
            m *= echo.echoAmplitude;
            if (m < 0.01f)
                continue;

            const auto p = EchoAnimation::echoPoint(nf);
            const float sc = EchoAnimation::echoScale(nf);
            const float a = age0 - nf * delay;
            const float o = a < 0.0f ? 0.25f : std::exp(-3.0f * a) * 0.65f + 0.35f;
            const float side = (!pingPong || n == 0) ? 0.0f : (n % 2 == 1 ? -1.0f : 1.0f);
            const float c = s.getHeight() * 0.62f * m * sc;
            const float e = juce::jmax(30.0f * sc, 2.0f);
            const float x = p.x + side * 26.0f * sc;

            g.setGradientFill(juce::ColourGradient(withFraction(juce::Colour(0xffff2a1a), 0.5f * o), x,
                                                   p.y - c / 2.0f, juce::Colours::transparentBlack,
                                                   x + 1.4f * e, p.y - c / 2.0f, true));
            g.fillEllipse(x - 1.4f * e, p.y - c / 2.0f - (1.2f * c + e) / 2.0f, 2.8f * e, 1.2f * c + e);

            juce::Path spike;
            spike.startNewSubPath(x, p.y - c);
            spike.lineTo(x + 0.22f * e, p.y - 0.45f * c);
            spike.lineTo(x, p.y);
            spike.lineTo(x - 0.22f * e, p.y - 0.45f * c);
            spike.closeSubPath();
            g.setColour(withFraction(accentColour.interpolatedWith(juce::Colour(0xffffe2e4), 0.8f * o),
                                     0.6f * o + 0.4f));
            g.fillPath(spike);

            g.setColour(withFraction(juce::Colour(0xffff6060), 0.55f * o));
            g.drawLine(x - 1.6f * e, p.y - 0.45f * c, x + 1.6f * e, p.y - 0.45f * c,
                       juce::jmax(1.6f * sc, 0.8f));

            g.setGradientFill(juce::ColourGradient(withFraction(accentColour, 0.35f * o), x, p.y,
                                                   juce::Colours::transparentBlack, x, p.y + c / 2.0f,
                                                   false));
            g.fillRect(juce::Rectangle<float>(x - 0.175f * e, p.y, 0.35f * e, c / 2.0f));

            if (pingPong && n != 0 && sc > 0.3f)
            {
                g.setColour(withFraction(juce::Colours::white, 0.75f * o));
                g.setFont(makeFont(10.0f * sc + 3.0f, true, 0.0f));
                g.drawText(side < 0.0f ? "L" : "R",
                           juce::Rectangle<float>(x - 10.0f, p.y - c - 9.0f * sc - 10.0f, 20.0f, 12.0f),
                           juce::Justification::centred, true);
            }
        }

        drawEchoParticles(g, echo.particles);

        paintVignette(g, s);

        // The information box: delay and tempo.
        const float bx = s.getX() + s.getWidth() - 196.0f, by = s.getY() + 26.0f;
        const juce::Rectangle<float> box(bx, by, 176.0f, 52.0f);
        g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(153)));
        g.fillRoundedRectangle(box.translated(0.0f, 3.0f), 6.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xf0120607), 0.0f, by, juce::Colour(0xf0050202),
                                               0.0f, by + 52.0f, false));
        g.fillRoundedRectangle(box, 6.0f);
        drawMetalOutline(g, box, 6.0f, 1.2f);

        const auto delayText = Readouts::delayLine(delayProcessor.displayDelayMs.load());
        const juce::Rectangle<float> delayRow(bx, by + 3.0f, 176.0f, 34.0f);
        g.setFont(makeFont(22.0f, true, 0.06f));
        g.setColour(accentColour.withAlpha(static_cast<juce::uint8>(89)));
        for (auto offset : {juce::Point<float>(-1.2f, 0.0f), {1.2f, 0.0f}, {0.0f, -1.2f}, {0.0f, 1.2f}})
            g.drawText(delayText, delayRow + offset, juce::Justification::centred, true);
        g.setColour(juce::Colour(0xffff4a44));
        g.drawText(delayText, delayRow, juce::Justification::centred, true);

        g.setColour(midColour);
        g.setFont(makeFont(10.0f, true, 0.12f));
        g.drawText(Readouts::tempoLine(syncShown, value(engine::ParameterIds::time),
                                       delayProcessor.displayBpm.load()),
                   juce::Rectangle<float>(bx, by + 33.0f, 176.0f, 19.0f), juce::Justification::centred, true);
    }

    drawEngravedLine(g, 0.0f, s.getWidth(), s.getY(), 1.0f);
    drawEngravedLine(g, 0.0f, s.getWidth(), s.getY() + s.getHeight() - 1.0f, 1.0f);
}
} // namespace vesk::gui
