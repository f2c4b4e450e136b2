/*
 * Builds the logo from vector outlines turned into coverage masks, then lit as bevelled metal.
 * makeLogo() shapes the letters and crown, rasterises each into its own mask, and widens their
 * union into a dark outline. paintMetal() then treats each blurred mask as a height field, takes
 * normals from its slopes and uses them to pick a gradient colour and highlights. All planes and
 * the canvas share one size, so the same index means the same pixel throughout.
 */
#include "Art.h"
#include "LogoShapes.h"
#include "Metal.h"
#include "Raster.h"

namespace vesk::tools
{

namespace
{
using namespace logo;

constexpr int width = 700, height = 389;
constexpr int oversample = 3;

// Coverage of the shapes, drawn oversampled and averaged down.
Plane rasterise(const juce::Path& fill, const juce::Path& thicken, float strokeWidth)
{
    // Drawn three times larger in each direction; the transform scales the stroke too, so
    // strokeWidth is in final pixels.
    juce::Image big(juce::Image::SingleChannel, width * oversample, height * oversample, true);
    {
        // The inner scope ends the drawing context before the pixels are read back.
        juce::Graphics g(big);
        g.addTransform(juce::AffineTransform::scale(static_cast<float>(oversample)));
        g.setColour(juce::Colours::white);
        g.fillPath(fill);
        g.fillPath(thicken);
        // The stroke is centred on the path, so only half of it extends outside: a width of 7 adds
        // 3.5 px around the letters.
        g.strokePath(thicken, juce::PathStrokeType(strokeWidth, juce::PathStrokeType::mitered));
    }

    Plane mask(width, height);
    const juce::Image::BitmapData data(big, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float sum = 0.0f;
            for (int j = 0; j < oversample; ++j)
                for (int i = 0; i < oversample; ++i)
                    sum += *data.getPixelPointer(x * oversample + i, y * oversample + j);
            // Averages nine samples of 0 to 255 into a coverage from 0 to 1.
            mask.at(x, y) = sum / (255.0f * oversample * oversample);
        }

    return mask;
}

// Grey-level dilation by a disc: the outline keeps the antialiasing of the shape.
Plane dilate(const Plane& src, float radius)
{
    Plane out(src.width, src.height);
    const int r = static_cast<int>(std::ceil(radius));

    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
        {
            float best = 0.0f;
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i)
                {
                    const float d = std::sqrt(static_cast<float>(i * i + j * j));
                    // A disc with a soft rim: for radius 3.2, weights are 1 up to 2.7 px, 0.7 at 3
                    // px and 0 from 3.7 px. Rounding the radius up makes the loop wide enough to
                    // include every nonzero weight.
                    const float k = clamp01(radius + 0.5f - d);
                    if (k > 0.0f)
                        best = std::max(best, k * src.clamped(x + i, y + j));
                }
            out.at(x, y) = best;
        }

    return out;
}

struct Stop
{
    float t, r, g, b;
};

// White at the top through light grey, a dark chrome horizon, then red.
Rgba gradientAt(float t)
{
    // Must stay sorted by t, since the first stop at or above t is paired with the one before it:
    // t = 0.5 blends the stops at 0.4 and 0.55.
    static const Stop stops[] = {{0.0f, 1.0f, 1.0f, 1.0f},      {0.4f, 0.8f, 0.8f, 0.83f},
                                 {0.55f, 0.42f, 0.4f, 0.43f},   {0.6f, 0.9f, 0.14f, 0.1f},
                                 {0.78f, 0.72f, 0.04f, 0.035f}, {1.0f, 0.32f, 0.01f, 0.015f}};
    t = clamp01(t);

    for (size_t i = 1; i < std::size(stops); ++i)
        if (t <= stops[i].t)
        {
            const auto& a = stops[i - 1];
            const auto& b = stops[i];
            const float k = smoothStep(a.t, b.t, t);
            return {lerp(a.r, b.r, k), lerp(a.g, b.g, k), lerp(a.b, b.b, k), 1.0f};
        }

    // The index is that of the last of six stops and has to follow any change to the table.
    return {stops[5].r, stops[5].g, stops[5].b, 1.0f};
}

// Bevelled metal inside the mask, the gradient running from top to bottom.
void paintMetal(Canvas& canvas, const Plane& mask, float top, float bottom, const Bulge& bulge, uint32_t seed)
{
    // A flat face with a narrow chamfer: the blurred mask saturates a few pixels inside.
    Plane bevel = mask;
    gaussianBlur(bevel, 2.0f);
    for (auto& v : bevel.v)
        v = smoothStep(0.0f, 0.85f, v);
    Plane round = mask;
    // The wider blur adds a gentle swelling across each stroke, beneath the sharp chamfer.
    gaussianBlur(round, 7.0f);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float cover = mask.at(x, y);
            if (cover <= 0.0f)
                continue;

            // Central differences of both height fields, with the narrow bevel weighted about
            // twice as heavily as the broad one.
            const float gx = 0.5f * (bevel.clamped(x + 1, y) - bevel.clamped(x - 1, y)) * 3.2f +
                             0.5f * (round.clamped(x + 1, y) - round.clamped(x - 1, y)) * 1.5f;
            const float gy = 0.5f * (bevel.clamped(x, y + 1) - bevel.clamped(x, y - 1)) * 3.2f +
                             0.5f * (round.clamped(x, y + 1) - round.clamped(x, y - 1)) * 1.5f;
            // Coverage rises inward, so the negated slope leans the normal out over the nearest
            // edge. With y down, upper edges get a negative n.y.
            const Vec3 n = normalised({-gx, -gy, 1.0f});

            // Chrome: faces tilted up mirror the bright part of the gradient, faces tilted
            // down the red below it.
            const float fx = static_cast<float>(x);
            // Undoing the bulge makes the colour bands bend with the letters. The n.y term moves
            // upper edges toward white and lower ones toward red, and the noise keeps the horizon
            // from being a ruler-straight line. bottom must differ from top.
            const float t =
                (bulge.unwarpY(fx, static_cast<float>(y)) - top) / (bottom - top) + 0.3f * n.y +
                0.035f * fbm(static_cast<float>(x) / 110.0f, 0.5f, 2, seed + 1U) +
                0.012f * gradientNoise(static_cast<float>(x) / 30.0f, static_cast<float>(y) / 6.0f, seed);
            const auto base = gradientAt(t);
            const float shade = 0.45f + 0.75f * metalShade(n, 0.3f);
            // The high power confines the glint to normals almost exactly facing this direction.
            const float glint =
                0.6f * std::pow(std::max(0.0f, dot(n, normalised({-0.3f, -0.5f, 1.0f}))), 60.0f);

            // A bright lip along the upper edges.
            const float lip = clamp01(cover - mask.clamped(x, y - 2)) * 0.7f;

            Rgba c{std::min(1.0f, base.r * shade + glint + lip),
                   std::min(1.0f, base.g * shade + glint + lip * 0.9f),
                   std::min(1.0f, base.b * shade + glint + lip * 0.9f), cover};
            // Composited over what is already there, so soft edges blend into the outline.
            canvas.at(x, y) = over(canvas.at(x, y), c);
        }
}
} // namespace

juce::Image makeLogo()
{
    const juce::Rectangle<float> letterBox(36.0f, 172.0f, 628.0f, 156.0f);
    const Bulge bulge{letterBox.getCentreX(), letterBox.getCentreY(), 0.5f * letterBox.getWidth(), 0.13f};
    const auto letters = lettering(letterBox, bulge);
    const auto bounds = letters.getBounds();
    const float capHeight = bounds.getHeight();

    // Placed from the bounds of the finished lettering, not from letterBox, so it follows the
    // letters' real extent. barbs() takes this path, so it has to come first.
    const auto crownPath = crown(bounds.getCentreX(), bounds.getY() - 20.0f, 196.0f, 112.0f);
    const auto letterMask = rasterise(barbs(letters, crownPath, capHeight), letters, 7.0f);
    const auto crownMask = rasterise(crownPath, crownPath, 3.0f);

    Plane all(width, height);
    // The maximum merges the masks without counting overlaps twice, giving the letters and crown
    // one continuous outline.
    for (size_t i = 0; i < all.v.size(); ++i)
        all.v[i] = std::max(letterMask.v[i], crownMask.v[i]);

    const auto outline = dilate(all, 3.2f);

    Canvas canvas(width, height);
    // The outline is laid down first, as a nearly black red that remains visible only where the
    // metal does not cover it.
    for (size_t i = 0; i < canvas.px.size(); ++i)
        canvas.px[i] = {0.05f, 0.01f, 0.01f, outline.v[i]};

    // The crown goes first, so letters and barbs cover it where they overlap. Each call has its
    // own gradient span: the letters run from y = 142 to 362, putting t = 0.5 at y = 252 before
    // the tilt and noise.
    paintMetal(canvas, crownMask, bounds.getY() - 132.0f, bounds.getY() - 16.0f, {}, 5U);
    paintMetal(canvas, letterMask, letterBox.getY() - 30.0f, letterBox.getBottom() + 34.0f, bulge, 6U);

    return toImage(canvas, true, 41U);
}

} // namespace vesk::tools
