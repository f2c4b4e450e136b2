#include "editor/EchoDisplay.h"

#include "editor/EditorLayout.h"
#include "look/DevicePixelCache.h"
#include "look/DrawingKit.h"
#include "look/LayeredPixelCache.h"
#include "look/LiteralDrawing.h"
#include "look/PixelOperations.h"

#include <cmath>

namespace vesk::gui
{
namespace
{
// The clamp matters because callers pass computed products, and juce::Colour expects an alpha
// between 0 and 1.
juce::Colour withFraction(juce::Colour c, float alpha)
{
    return c.withAlpha(juce::jlimit(0.0f, 1.0f, alpha));
}

// Darker towards both ends of the band, clear between 12 % and 90 % of its width.
void paintVignette(juce::Graphics& g, juce::Rectangle<float> s)
{
    const auto left = juce::Colours::black.withAlpha(static_cast<juce::uint8>(178));
    const auto right = juce::Colours::black.withAlpha(static_cast<juce::uint8>(128));
    const float clearFrom = s.getX() + 0.12f * s.getWidth(), clearTo = s.getX() + 0.9f * s.getWidth();
    // Literal drawing uses one gradient with two inner stops across the full band; the other path
    // below reproduces it from two separate fills.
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
    // The two early returns also keep the logarithms below in range: at a feedback of 1 the
    // divisor would be log(1) = 0.
    if (fb < 0.01f)
        return 1;
    if (fb >= 1.0f)
        return EchoAnimation::maxRepeats;
    // Solves fb^n = 0.02 for n and rounds up to the next repeat. For a feedback of 0.5 the
    // quotient is 5.64, giving 6, and 0.5^6 is about 1.6 %. At 0.99 the result is far beyond the
    // limit and is cut to 24.
    const int n = static_cast<int>(std::log(0.02f) / std::log(juce::jmax(fb, 0.05f))) + 1;
    return juce::jmin(n, EchoAnimation::maxRepeats);
}

} // namespace

EchoDisplay::EchoDisplay(const EchoAnimation& animation)
    : echo(animation), sparkArea(EditorLayout::screenArea)
{
    setInterceptsMouseClicks(false, true); // the information box takes double-clicks
    setOpaque(true);
    // The hall with its beats and spikes below, the sparks and the vignette over it.
    layers = &LayeredPixelCache::attach(
        *this, [this](juce::Graphics& g) { paintHall(inDesignUnits(g)); },
        [this](juce::Graphics& g) { paintOverHall(inDesignUnits(g)); });
    addAndMakeVisible(infoBox);
    DevicePixelCache::attach(infoBox);
    const auto& s = EditorLayout::screenArea;
    setBounds(s.toNearestInt());
    infoBox.setBounds((EchoInfoBox::boxArea().withHeight(55.0f) - s.getPosition()).toNearestInt());
}

// Depends only on its arguments, which lets show() and paintHall() arrive at the same spike
// independently. Repeat 0 is the dry hit.
EchoDisplay::Spike EchoDisplay::spikeFor(int n, const Scene& scene, const EchoAnimation& echo)
{
    Spike k;
    const auto nf = static_cast<float>(n);
    // The mix moves the repeats between 35 % and 100 % of their feedback level, so they stay
    // visible even when it is zero. With feedback 0.5, mix 1 and amplitude 0.7, the second repeat
    // gets 0.25 * 0.7 = 0.175.
    const float m =
        (n == 0 ? 1.0f : std::pow(scene.feedback, nf) * (0.65f * scene.mix + 0.35f)) * echo.echoAmplitude;
    if (m < 0.01f)
        return k;

    const auto& s = EditorLayout::screenArea;
    const auto p = EchoAnimation::echoPoint(nf);
    // Seconds since this repeat was due, negative while it is still to come. With a delay of 0.5
    // s, repeat 2 is at 0.2 when 1.2 s have passed since the onset. Its brightness is then about
    // 0.707, stored as step 90 of 128.
    const float a = static_cast<float>(echo.clock) - echo.onsetTime - nf * scene.delaySeconds;
    k.shown = true;
    k.sc = EchoAnimation::echoScale(nf);
    // The flare's brightness in steps of a 128th, which move no colour channel by more than two
    // levels: a spike decaying slower than that stops repainting.
    const float o = a < 0.0f ? 0.25f : std::exp(-3.0f * a) * 0.65f + 0.35f;
    k.look = juce::roundToInt(o * 128.0f);
    k.o = static_cast<float>(k.look) / 128.0f;
    // In ping-pong mode odd repeats lean left and even ones right; the dry hit stays on the path.
    k.side = (!scene.pingPong || n == 0) ? 0.0f : (n % 2 == 1 ? -1.0f : 1.0f);
    k.c = s.getHeight() * 0.62f * m * k.sc;
    k.e = juce::jmax(30.0f * k.sc, 2.0f);
    k.x = p.x + k.side * 26.0f * k.sc;
    k.y = p.y;
    // The bounds must enclose everything paintHall() draws for a spike: the crossbar at the sides,
    // the glow or the letter at the top, the glow or the fading foot at the bottom. The minimum
    // half width of 10 is half the letter's box. Enlarging a shape there without these lines would
    // leave remnants on screen.
    const float halfWidth = juce::jmax(1.6f * k.e + juce::jmax(1.6f * k.sc, 0.8f), 10.0f);
    const float top =
        juce::jmin(k.y - k.c / 2.0f - (1.2f * k.c + k.e) / 2.0f, k.y - k.c - 9.0f * k.sc - 10.0f);
    const float bottom = juce::jmax(k.y + k.c / 2.0f, k.y - k.c / 2.0f + (1.2f * k.c + k.e) / 2.0f);
    k.bounds = juce::Rectangle<float>(k.x - halfWidth, top, 2.0f * halfWidth, bottom - top).expanded(2.0f);
    return k;
}

void EchoDisplay::show(const Scene& next)
{
    // Has to be compared before the next line overwrites the old scene.
    const bool sceneChanged = !(next == scene);
    scene = next;

    // This tick's spikes and the area the sparks cover, against what the last tick left.
    const int shownRepeats = repeatsShown(scene.feedback);

    juce::Rectangle<int> dirty;
    auto add = [&](juce::Rectangle<float> design)
    {
        // Converts to local coordinates and rounds outwards, so that partly touched pixels are
        // included.
        if (!design.isEmpty())
            dirty = dirty.getUnion((design - getPosition().toFloat())
                                       .getSmallestIntegerContainer()
                                       .getIntersection(getLocalBounds()));
    };
    // Goes through all slots, even those past the last repeat shown: when feedback drops, the
    // spikes that vanish still need their old area repainted.
    for (int n = 0; n <= EchoAnimation::maxRepeats; ++n)
    {
        const auto k = n <= shownRepeats ? spikeFor(n, scene, echo) : Spike();
        auto& was = spikesShown[static_cast<size_t>(n)];
        if (k.shown != was.shown || k.look != was.look || k.bounds != was.bounds)
        {
            // The old bounds erase the spike where it was, the new ones draw it where it is now.
            if (was.shown)
                add(was.bounds);
            if (k.shown)
                add(k.bounds);
        }
        was = k;
    }
    // Updated before the early return below, so the record of the sparks also stays current on
    // ticks that repaint the whole band.
    const auto& sparks = sparkArea.update(echo.particles);

    if (sceneChanged)
    {
        repaint();
        return;
    }
    // The spikes as one rectangle of the hall: the renderer clips every drawing against each
    // piece of a region, so many small pieces would cost more than the area they spare. The
    // sparks by the cells they fly through, over the hall as it is.
    if (!dirty.isEmpty())
        repaint(dirty);
    for (const auto& area : sparks)
        layers->repaintOverBase((area - getPosition().toFloat()).getSmallestIntegerContainer());
}

juce::Graphics& EchoDisplay::inDesignUnits(juce::Graphics& g) const
{
    // Changes the passed context itself and returns it, so a second call on the same context would
    // shift the drawing twice.
    g.addTransform(
        juce::AffineTransform::translation(-static_cast<float>(getX()), -static_cast<float>(getY())));
    return g;
}

void EchoDisplay::paint(juce::Graphics& g)
{
    if (isLiteralDrawing())
        paintEchoScreen(inDesignUnits(g));
    else
        layers->drawOnto(g);
}

void EchoDisplay::paintBanner(juce::Graphics& g, juce::Rectangle<float> s, float opacity) const
{
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    const auto& hall = getCorridorImage();
    if (isLiteralDrawing() || !hall.isValid())
    {
        g.setOpacity(opacity);
        drawImageStretched(g, hall, s);
        g.setOpacity(1.0f);
        return;
    }

    // The opaque banner with black over it is the banner at that opacity over black. It is kept
    // darkened, on the device's pixels, for as long as the glow leaves its brightness alone.
    const float device = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt(s.getWidth() * device),
              height = juce::roundToInt(s.getHeight() * device);
    // The caller derives the opacity from hallShade, and rounding recovers that byte: a shade of
    // 64 gives an opacity of about 0.749 and an alpha of 64 again.
    const auto black = juce::Colours::black.withAlpha(juce::jlimit(0.0f, 1.0f, 1.0f - opacity)).getAlpha();
    if (!shadedBanner.isValid() || shadedBanner.getWidth() != width || shadedBanner.getHeight() != height ||
        black != shadedBannerAlpha)
    {
        // Darkening starts from a fresh copy of the hall each time, so successive shades do not
        // add up. RGB leaves no alpha channel for the byte loop to darken.
        const auto copy = resampledCopy(hall, width, height).convertedToFormat(juce::Image::RGB);
        if (!shadedBanner.isValid() || shadedBanner.getBounds() != copy.getBounds())
            shadedBanner = juce::Image(juce::Image::RGB, copy.getWidth(), copy.getHeight(), false);
        const juce::Image::BitmapData in(copy, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out(shadedBanner, juce::Image::BitmapData::writeOnly);
        const auto keep = static_cast<juce::uint16>(256u - black);
        for (int y = 0; y < in.height; ++y)
            darkenBytes(in.getLinePointer(y), out.getLinePointer(y), in.width * in.pixelStride, keep);
        shadedBannerAlpha = black;
    }
    // One banner pixel lands on one device pixel, because the 1 / device scale cancels the
    // context's own, so smoother resampling would gain nothing.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(shadedBanner,
                           juce::AffineTransform::scale(1.0f / device).translated(s.getX(), s.getY()));
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
}

void EchoDisplay::paintEchoScreen(juce::Graphics& g) const
{
    paintHall(g);
    paintOverHall(g);
}

void EchoDisplay::paintHall(juce::Graphics& g) const
{
    const auto& s = EditorLayout::screenArea;
    if (isLiteralDrawing() || !getCorridorImage().isValid()) // otherwise the hall covers the band
    {
        g.setColour(juce::Colours::black);
        g.fillRect(s);
    }

    {
        const juce::Graphics::ScopedSaveState save(g);
        g.reduceClipRegion(s.toNearestInt());

        // The hall's brightness follows the glow in visible steps (the editor paces them).
        if (isLiteralDrawing())
            paintBanner(g, s, hallBrightness(echo.glow));
        else
            paintBanner(g, s, 1.0f - static_cast<float>(scene.hallShade) / 255.0f);

        const float delay = scene.delaySeconds;
        const float beat = 60.0f / juce::jmax(scene.bpm, 20.0f);

        // Where the host's beats fall on the same time axis.
        for (int i = 1; i <= 64; ++i)
        {
            // A beat's position counted in repeats. At 120 bpm and a delay of 0.25 s the first
            // beat falls on n = 2, exactly at the second repeat. The division relies on the
            // delay's lower bound.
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
        for (int n = repeatsShown(scene.feedback); n >= 0; --n)
        {
            const auto k = spikeFor(n, scene, echo);
            // Spikes outside the clip are skipped by the same bounds that show() invalidates.
            if (!k.shown || !g.clipRegionIntersects(k.bounds.getSmallestIntegerContainer()))
                continue;
            const float x = k.x, y = k.y, c = k.c, e = k.e, sc = k.sc, o = k.o;

            g.setGradientFill(juce::ColourGradient(withFraction(juce::Colour(0xffff2a1a), 0.5f * o), x,
                                                   y - c / 2.0f, juce::Colours::transparentBlack,
                                                   x + 1.4f * e, y - c / 2.0f, true));
            g.fillEllipse(x - 1.4f * e, y - c / 2.0f - (1.2f * c + e) / 2.0f, 2.8f * e, 1.2f * c + e);

            juce::Path spike;
            // A narrow four-cornered blade: the tip at full height, the widest point at 45 % of it
            // where the crossbar passes, and the foot on the path.
            spike.startNewSubPath(x, y - c);
            spike.lineTo(x + 0.22f * e, y - 0.45f * c);
            spike.lineTo(x, y);
            spike.lineTo(x - 0.22f * e, y - 0.45f * c);
            spike.closeSubPath();
            g.setColour(withFraction(accentColour.interpolatedWith(juce::Colour(0xffffe2e4), 0.8f * o),
                                     0.6f * o + 0.4f));
            g.fillPath(spike);

            g.setColour(withFraction(juce::Colour(0xffff6060), 0.55f * o));
            g.drawLine(x - 1.6f * e, y - 0.45f * c, x + 1.6f * e, y - 0.45f * c, juce::jmax(1.6f * sc, 0.8f));

            g.setGradientFill(juce::ColourGradient(withFraction(accentColour, 0.35f * o), x, y,
                                                   juce::Colours::transparentBlack, x, y + c / 2.0f, false));
            g.fillRect(juce::Rectangle<float>(x - 0.175f * e, y, 0.35f * e, c / 2.0f));

            // The scale limit stops the letters after repeat 5, whose scale is about 0.32; repeat
            // 6 has 0.28.
            if (scene.pingPong && n != 0 && sc > 0.3f)
            {
                g.setColour(withFraction(juce::Colours::white, 0.75f * o));
                g.setFont(makeFont(10.0f * sc + 3.0f, true, 0.0f));
                g.drawText(k.side < 0.0f ? "L" : "R",
                           juce::Rectangle<float>(x - 10.0f, y - c - 9.0f * sc - 10.0f, 20.0f, 12.0f),
                           juce::Justification::centred, true);
            }
        }
    }
}

void EchoDisplay::paintOverHall(juce::Graphics& g) const
{
    const auto& s = EditorLayout::screenArea;
    {
        const juce::Graphics::ScopedSaveState save(g);
        g.reduceClipRegion(s.toNearestInt());
        drawEchoParticles(g, echo.particles);
        paintVignette(g, s);
    }

    // Drawn after the vignette so that it does not darken the edge lines.
    drawEngravedLine(g, 0.0f, s.getWidth(), s.getY(), 1.0f);
    drawEngravedLine(g, 0.0f, s.getWidth(), s.getY() + s.getHeight() - 1.0f, 1.0f);
}
} // namespace vesk::gui
