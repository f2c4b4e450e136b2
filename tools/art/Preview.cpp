/*
 * Renders the finished art as it would look in use, and enlarged, and saves the results as PNG
 * files for judging by eye. writePreviews drives it: helpers compose a new image from the art set,
 * crop cuts and magnifies a region, and save writes the result into the given directory. The art
 * itself is only read. Knobs are drawn twice, through JUCE's own resampling and through an
 * area-averaging filter, on sheets with the same layout so they can be compared.
 */
#include "Art.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vesk::tools
{

namespace
{
void save(const juce::Image& image, const juce::File& dir, const char* name)
{
    writePng(image, dir.getChildFile(name));
}

void drawScaled(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                juce::RectanglePlacement placement, float opacity = 1.0f)
{
    g.setOpacity(opacity);
    g.drawImage(image, area, placement);
    // Opacity stays set on the graphics context, so it is put back to keep later drawing from
    // fading too.
    g.setOpacity(1.0f);
}

// The editor background at a given vein opacity.
juce::Image editorBackground(const Backgrounds& bg, float veinOpacity)
{
    juce::Image out(juce::Image::RGB, 960, 640, true);
    juce::Graphics g(out);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    const juce::Rectangle<float> area(0.0f, 0.0f, 960.0f, 640.0f);
    drawScaled(g, bg.stone, area, juce::RectanglePlacement::fillDestination);
    // The order matters: the black veil leaves 38 percent of the stone, so a level of 100 drops to
    // 38, while the veins go on top and are not darkened by it.
    g.setColour(juce::Colours::black.withAlpha(0.62f));
    g.fillRect(area);
    drawScaled(g, bg.veins, area, juce::RectanglePlacement::fillDestination, veinOpacity);
    return out;
}

// Area-averaged rotation and scaling, as a filtering renderer would draw the knob. JUCE's
// software renderer only interpolates bilinearly, which is shown beside it.
juce::Image filteredKnob(const juce::Image& src, int size, float angle)
{
    juce::Image out(juce::Image::ARGB, size, size, true);
    const juce::Image::BitmapData in(src, juce::Image::BitmapData::readOnly);
    // One more sample per axis than the whole-number reduction, so samples lie less than a source
    // pixel apart. A 512 pixel source at size 40 gives 12 + 1 = 13, or 169 samples per output
    // pixel; enlarging still uses 2 by 2.
    const int n = std::max(2, src.getWidth() / size + 1);
    // Scale and centre come from the width alone, so the source is taken to be square.
    const float scale = static_cast<float>(src.getWidth()) / static_cast<float>(size);
    const float half = 0.5f * static_cast<float>(size), srcHalf = 0.5f * static_cast<float>(src.getWidth());
    // The loop runs over output pixels and looks up where they came from, hence the negative
    // angle. The visible turn matches rotated(a) in knobSheet.
    const float ca = std::cos(-angle), sa = std::sin(-angle);

    auto texel = [&](int x, int y, int channel) -> float
    {
        // Outside the source counts as transparent instead of repeating the border, so the edge
        // fades out smoothly.
        if (x < 0 || y < 0 || x >= src.getWidth() || y >= src.getHeight())
            return 0.0f;
        // The pixel is read as raw ARGB, so the source must have that format. Its colours are
        // premultiplied, which lets them be averaged directly without clear pixels tinting the
        // result.
        const auto* p = reinterpret_cast<const juce::PixelARGB*>(in.getPixelPointer(x, y));
        const juce::uint8 v[] = {p->getAlpha(), p->getRed(), p->getGreen(), p->getBlue()};
        return v[channel];
    };

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float acc[4] = {};

            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                {
                    // Samples sit at the centres of an n by n grid inside the pixel, measured from
                    // the image centre: with n = 2 they are at 0.25 and 0.75.
                    const float px =
                        static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - half;
                    const float py =
                        static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(n) - half;
                    // Pixel centres lie at half positions, so 0.5 is taken off before splitting
                    // into index and fraction.
                    const float sx = (ca * px - sa * py) * scale + srcHalf - 0.5f;
                    const float sy = (sa * px + ca * py) * scale + srcHalf - 0.5f;
                    // Coordinates go negative at the left and top edges, where a plain cast would
                    // be wrong: -0.17 must give index -1 and fraction 0.83.
                    const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
                    const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);

                    for (int c = 0; c < 4; ++c)
                        acc[c] += (texel(x0, y0, c) * (1.0f - fx) + texel(x0 + 1, y0, c) * fx) * (1.0f - fy) +
                                  (texel(x0, y0 + 1, c) * (1.0f - fx) + texel(x0 + 1, y0 + 1, c) * fx) * fy;
                }

            const float k = 1.0f / static_cast<float>(n * n);
            // The channel order matches the one texel uses. The channels share the same weights,
            // so colour stays within alpha as premultiplied pixels require.
            juce::PixelARGB p(
                static_cast<juce::uint8>(acc[0] * k + 0.5f), static_cast<juce::uint8>(acc[1] * k + 0.5f),
                static_cast<juce::uint8>(acc[2] * k + 0.5f), static_cast<juce::uint8>(acc[3] * k + 0.5f));
            juce::Image::BitmapData dst(out, x, y, 1, 1, juce::Image::BitmapData::writeOnly);
            reinterpret_cast<juce::PixelARGB*>(dst.getPixelPointer(0, 0))->set(p);
        }

    return out;
}

juce::Image knobSheetFiltered(const juce::Image& knob, const juce::Image& small)
{
    juce::Image out(juce::Image::RGB, 760, 300, true);
    juce::Graphics g(out);
    g.fillAll(juce::Colour(0xff1c1b1b));
    // About 135 degrees to either side. Five columns of 145 put the last at x = 600, and its 120
    // pixel knob ends at 720, inside the 760 wide sheet.
    const float angles[] = {-2.36f, -1.2f, 0.0f, 1.2f, 2.36f};
    int x = 20;

    for (auto a : angles)
    {
        g.drawImageAt(filteredKnob(small, 40, a), x, 10);
        // The offset of -8 centres the 56 pixel knob at x + 20, under the 40 pixel one. These
        // positions and the centres in knobSheet must change together.
        g.drawImageAt(filteredKnob(knob, 56, a), x - 8, 62);
        g.drawImageAt(filteredKnob(knob, 120, a), x, 140);
        x += 145;
    }

    return out;
}

juce::Image knobSheet(const juce::Image& knob, const juce::Image& small)
{
    juce::Image out(juce::Image::RGB, 760, 300, true);
    juce::Graphics g(out);
    g.fillAll(juce::Colour(0xff1c1b1b));
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);

    const float angles[] = {-2.36f, -1.2f, 0.0f, 1.2f, 2.36f};
    float x = 20.0f;

    for (auto a : angles)
    {
        auto draw = [&](const juce::Image& img, float size, float cx, float cy)
        {
            const auto scale = size / static_cast<float>(img.getWidth());
            const auto half = 0.5f * static_cast<float>(img.getWidth());
            // The image centre is moved to the origin first, so rotation and scaling happen about
            // it; only then is the knob put in place.
            g.drawImageTransformed(
                img,
                juce::AffineTransform::translation(-half, -half).rotated(a).scaled(scale).translated(cx, cy));
        };

        draw(small, 40.0f, x + 20.0f, 30.0f);
        draw(knob, 56.0f, x + 20.0f, 90.0f);
        draw(knob, 120.0f, x + 60.0f, 200.0f);
        x += 145.0f;
    }

    return out;
}

juce::Image logoSheet(const juce::Image& logo)
{
    juce::Image out(juce::Image::RGB, 560, 200, true);
    juce::Graphics g(out);
    g.fillAll(juce::Colour(0xff0b0909));

    auto glowBehind = [&](juce::Rectangle<float> r)
    {
        // A radial fade to the same red at zero alpha, so its rim does not turn dark. The radius
        // is 0.55 of the width and the rectangle below grows by 0.6, so the fill does not cut the
        // glow off.
        juce::ColourGradient glow(juce::Colour(0xa0c01010), r.getCentre(), juce::Colour(0x00c01010),
                                  r.getCentre().translated(r.getWidth() * 0.55f, 0.0f), true);
        g.setGradientFill(glow);
        g.fillRect(r.expanded(r.getWidth() * 0.6f, r.getWidth() * 0.6f));
    };

    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    const juce::Rectangle<float> header(20.0f, 50.0f, 190.0f, 92.0f), about(270.0f, 40.0f, 250.0f, 121.0f);
    glowBehind(header);
    glowBehind(about);
    g.drawImage(logo, header, juce::RectanglePlacement::centred);
    g.drawImage(logo, about, juce::RectanglePlacement::centred);
    return out;
}

juce::Image corridorBand(const juce::Image& corridor)
{
    juce::Image out(juce::Image::RGB, 960, 250, true);
    juce::Graphics g(out);
    g.fillAll(juce::Colours::black);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // Stretched without keeping proportions, and at 55 percent over black.
    drawScaled(g, corridor, {0.0f, 0.0f, 960.0f, 250.0f}, juce::RectanglePlacement::stretchToFit, 0.55f);

    // Echo spikes as the editor draws them, to judge contrast.
    g.setColour(juce::Colour(0xffff2a1a));
    for (int i = 0; i < 12; ++i)
    {
        const auto x = 80.0f + 70.0f * static_cast<float>(i);
        // A fifth shorter from one spike to the next: 200, 160, 128 and so on, down to about 17
        // for the twelfth. They stand on y = 240.
        const auto h = 200.0f * std::pow(0.8f, static_cast<float>(i));
        g.fillRect(x - 1.5f, 240.0f - h, 3.0f, h);
    }

    return out;
}

juce::Image crop(const juce::Image& source, juce::Rectangle<int> area, int zoom, float gain = 1.0f)
{
    juce::Image out(juce::Image::RGB, area.getWidth() * zoom, area.getHeight() * zoom, true);
    juce::Graphics g(out);
    g.fillAll(juce::Colour(0xff303030));
    // Low quality keeps the enlarged pixels as hard blocks, so single source pixels can be judged.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(source.getClippedImage(area),
                           juce::AffineTransform::scale(static_cast<float>(zoom)));

    // The gain works on the composed picture, grey backdrop included, and clips at full level:
    // with gain 4 a level of 20 becomes 80, and 64 or more becomes 255.
    if (gain != 1.0f)
        for (int y = 0; y < out.getHeight(); ++y)
            for (int x = 0; x < out.getWidth(); ++x)
            {
                const auto c = out.getPixelAt(x, y);
                out.setPixelAt(x, y,
                               juce::Colour::fromFloatRGBA(std::min(1.0f, c.getFloatRed() * gain),
                                                           std::min(1.0f, c.getFloatGreen() * gain),
                                                           std::min(1.0f, c.getFloatBlue() * gain), 1.0f));
            }

    return out;
}
} // namespace

void writePreviews(const ArtSet& set, const juce::File& dir)
{
    // Where the logo's ink sits, to check its margins.
    {
        // The bounds start inside out so the first inked pixel sets all four. A logo with no ink
        // prints its width and height as the lower bounds and -1 as the upper ones.
        int x0 = set.logo.getWidth(), y0 = set.logo.getHeight(), x1 = -1, y1 = -1;
        for (int y = 0; y < set.logo.getHeight(); ++y)
            for (int x = 0; x < set.logo.getWidth(); ++x)
                if (set.logo.getPixelAt(x, y).getAlpha() > 0)
                {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        std::printf("logo ink: x %d..%d, y %d..%d\n", x0, x1, y0, y1);
    }

    save(editorBackground(set.backgrounds, 0.5f), dir, "editor-bg-0.5.png");
    save(editorBackground(set.backgrounds, 0.8f), dir, "editor-bg-0.8.png");
    save(editorBackground(set.backgrounds, 0.1f), dir, "editor-bg-0.1.png");
    save(crop(set.backgrounds.stone, {250, 350, 420, 260}, 2), dir, "stone-zoom.png");
    // The veins are at their faintest here, so the fourfold gain brings out detail too dark to see
    // otherwise.
    save(crop(editorBackground(set.backgrounds, 0.1f), {300, 200, 300, 200}, 2, 4.0f), dir,
         "editor-zoom-x4.png");
    const auto sheet = knobSheet(set.knob, set.knobSmall);
    save(sheet, dir, "knobs.png");
    // This region holds the two small rows, which end at y = 118, and the first three angles; the
    // fourth column begins at x = 447.
    save(crop(sheet, {0, 0, 440, 125}, 3), dir, "knobs-small-x3.png");
    const auto filtered = knobSheetFiltered(set.knob, set.knobSmall);
    save(filtered, dir, "knobs-filtered.png");
    save(crop(filtered, {0, 0, 440, 125}, 3), dir, "knobs-filtered-small-x3.png");
    // A zoom of 1 changes no size; it lays the transparent image on the grey backdrop.
    save(crop(set.knob, {0, 0, 512, 512}, 1), dir, "knob-on-grey.png");
    save(crop(set.knob, {300, 0, 212, 200}, 3), dir, "knob-zoom.png");
    save(logoSheet(set.logo), dir, "logo-sheet.png");
    save(crop(set.logo, {0, 0, 700, 389}, 1), dir, "logo-on-grey.png");
    save(crop(set.logo, {170, 90, 330, 290}, 2), dir, "logo-zoom.png");
    save(corridorBand(set.corridor), dir, "corridor-band.png");
    save(crop(set.corridor, {560, 60, 480, 220}, 2), dir, "corridor-zoom.png");
}

} // namespace vesk::tools
