/*
 * Builds the logo's outlines as vector paths and draws no pixels itself. The word is laid out,
 * stretched to a box and bent by a Bulge; the barb pass takes glyph outlines, flattens them into
 * closed polygons and looks for sharp convex corners. Its barbs and the crown's points come from
 * the same thorn helper. Nothing is kept between calls, and barb lengths come from a hashed
 * counter, so equal input gives equal paths.
 */
#include "LogoShapes.h"
#include "Noise.h"

#include <vector>

namespace vesk::tools::logo
{

namespace
{
using Contour = std::vector<juce::Point<float>>;

// Flattens with a tolerance of 0.2 units. A contour is stored only when its closing segment
// arrives, so the subpaths need to be closed.
std::vector<Contour> contoursOf(const juce::Path& path)
{
    std::vector<Contour> result;
    Contour current;
    juce::PathFlatteningIterator it(path, {}, 0.2f);

    while (it.next())
    {
        if (current.empty())
            current.push_back({it.x1, it.y1});

        current.push_back({it.x2, it.y2});

        if (it.closesSubPath)
        {
            if (current.size() > 3)
            {
                // The closing segment ends where the contour began. Left in, that duplicate would
                // give the first corner an edge of zero length, and barbs would skip it.
                if (current.front().getDistanceFrom(current.back()) < 0.01f)
                    current.pop_back();
                result.push_back(current);
            }
            current.clear();
        }
    }

    return result;
}

juce::Point<float> unit(juce::Point<float> v)
{
    const auto len = v.getDistanceFromOrigin();
    return len > 0.0f ? v / len : v;
}

// A curved thorn from base point a to base point b, its tip at apex.
void addThorn(juce::Path& path, juce::Point<float> a, juce::Point<float> b, juce::Point<float> apex,
              float bend)
{
    const auto mid = (a + b) * 0.5f;
    path.startNewSubPath(a);
    // The control point is the middle of the side pulled toward the axis, which makes the side
    // hollow. With a = (0, 0), b = (2, 0), apex (1, -10) and bend 0.35 it is (0.85, -5); bend 0
    // gives straight sides.
    path.quadraticTo(a + (apex - a) * 0.5f + (mid - a) * bend, apex);
    path.quadraticTo(b + (apex - b) * 0.5f + (mid - b) * bend, b);
    path.closeSubPath();
}
} // namespace

juce::Path lettering(juce::Rectangle<float> box, const Bulge& bulge)
{
#if JUCE_MAJOR_VERSION >= 8
    // The metrics JUCE 7 uses, as the committed logo was drawn with them.
    juce::Font font(juce::FontOptions(juce::Font::getDefaultSansSerifFontName(), 200.0f, juce::Font::bold)
                        .withMetricsKind(juce::TypefaceMetricsKind::legacy));
#else
    juce::Font font(juce::Font::getDefaultSansSerifFontName(), 200.0f, juce::Font::bold);
#endif
    font.setExtraKerningFactor(0.06f);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, "VESK", 0.0f, 0.0f);

    juce::Path plain;
    glyphs.createPath(plain);
    // Width and height scale separately, so the word fills the box exactly. The warp comes
    // afterwards and can carry it past the box.
    plain.applyTransform(plain.getTransformToScaleToFit(box, false));

    auto warp = [&](float x, float y) { return bulge.warp(x, y); };

    juce::Path path;
    for (juce::Path::Iterator it(plain); it.next();)
    {
        using E = juce::Path::Iterator::PathElementType;
        switch (it.elementType)
        {
        case E::startNewSubPath:
            path.startNewSubPath(warp(it.x1, it.y1));
            break;
        case E::lineTo:
            path.lineTo(warp(it.x1, it.y1));
            break;
        case E::quadraticTo:
            path.quadraticTo(warp(it.x1, it.y1), warp(it.x2, it.y2));
            break;
        case E::cubicTo:
            path.cubicTo(warp(it.x1, it.y1), warp(it.x2, it.y2), warp(it.x3, it.y3));
            break;
        case E::closePath:
            path.closeSubPath();
            break;
        }
    }

    return path;
}

// Barbs on the sharp outer corners of the glyphs: the stroke ends and the angles of V, E, K.
juce::Path barbs(const juce::Path& glyphs, const juce::Path& avoid, float capHeight)
{
    juce::Path result;
    uint32_t counter = 0;

    for (const auto& c : contoursOf(glyphs))
    {
        const auto n = c.size();
        float area = 0.0f;
        for (size_t i = 0; i < n; ++i)
            area += c[i].x * c[(i + 1) % n].y - c[(i + 1) % n].x * c[i].y;
        // The sign of the shoelace sum is the contour's direction; multiplying by it makes the
        // convex test below work for either one.
        const float winding = area > 0.0f ? 1.0f : -1.0f;

        for (size_t i = 0; i < n; ++i)
        {
            const auto prev = c[(i + n - 1) % n], here = c[i], next = c[(i + 1) % n];

            if (prev.getDistanceFrom(here) < 0.02f * capHeight ||
                next.getDistanceFrom(here) < 0.02f * capHeight)
                continue; // a point on a curve, not a corner

            const auto din = unit(here - prev), dout = unit(next - here);
            const float cross = din.x * dout.y - din.y * dout.x;
            // The clamp keeps rounding from pushing the dot product past 1, where acos gives NaN.
            // The limit of 0.7 below is about 40 degrees.
            const float turn = std::acos(std::max(-1.0f, std::min(1.0f, din.x * dout.x + din.y * dout.y)));

            if (cross * winding <= 0.0f || turn < 0.7f)
                continue; // concave, or too gentle to carry a barb

            // Outward bisector, then leaned toward the vertical like a blade.
            auto out = unit(din - dout);
            out = unit({out.x * 0.55f, out.y + (out.y >= 0.0f ? 0.55f : -0.55f)});

            // The counter moves on before the blocked test, so a corner that loses its barb does
            // not change the lengths of the others.
            const float r = unitFloat(hashU32(++counter * 2654435761U));
            const float length = capHeight * (out.y < 0.0f ? 0.21f : 0.23f) * (0.8f + 0.4f * r);
            const float base = capHeight * 0.075f;

            // A barb that would run into the next stroke (inside the E, say) only clutters.
            bool blocked = false;
            const juce::Point<float> side(-out.y, out.x);
            // Probes run in three lanes from just beyond the tip to about 2.4 lengths out. The
            // bound 0.36 leaves room for rounding, so the 0.35 lane is still reached.
            for (float k = 1.05f; k <= 2.4f; k += 0.15f)
                for (float w = -0.35f; w <= 0.36f; w += 0.35f)
                {
                    const auto probe = here + out * (length * k) + side * (length * w);
                    blocked = blocked || glyphs.contains(probe) || avoid.contains(probe);
                }

            if (blocked)
                continue;

            addThorn(result, here - din * base, here + dout * base, here + out * length, 0.35f);
        }
    }

    return result;
}

juce::Path crown(float cx, float baseY, float w, float h)
{
    juce::Path p;
    const float band = 0.24f * h;

    // A band that bows down at the middle, so the points fan out.
    p.startNewSubPath(cx - 0.5f * w, baseY - band);
    // A quadratic passes halfway to its control point, so the band sags by 0.08 h at the middle,
    // not 0.16 h.
    p.quadraticTo(cx, baseY - band + 0.16f * h, cx + 0.5f * w, baseY - band);
    p.lineTo(cx + 0.46f * w, baseY);
    p.quadraticTo(cx, baseY + 0.16f * h, cx - 0.46f * w, baseY);
    p.closeSubPath();

    const float xs[] = {-0.42f, -0.21f, 0.0f, 0.21f, 0.42f};
    const float hs[] = {0.62f, 0.8f, 1.0f, 0.8f, 0.62f};
    const float ws[] = {0.085f, 0.1f, 0.115f, 0.1f, 0.085f};

    for (int i = 0; i < 5; ++i)
    {
        const auto k = static_cast<size_t>(i);
        const float x = cx + xs[k] * w;
        // This is twice the sag of the band's upper edge at the same x, plus 2 units, so the
        // thorn's foot sinks into the band and leaves no gap.
        const float y = baseY - band + 0.16f * h * (1.0f - 4.0f * xs[k] * xs[k]) + 2.0f;
        addThorn(p, {x - ws[k] * w, y}, {x + ws[k] * w, y}, {x + 0.22f * xs[k] * w, baseY - h * hs[k]},
                 0.3f); // fanning out
    }

    return p;
}

} // namespace vesk::tools::logo
