// DelayEditor: what the editor paints itself, beneath its live parts, the knobs and the plaque.
#include "editor/DelayEditor.h"

#include "editor/EditorLayout.h"
#include "engine/DelayProcessor.h"
#include "look/DrawingKit.h"

namespace vesk::gui
{
namespace
{
// The knobs' names: the static half of their captions (the values are live parts).
void paintKnobNames(juce::Graphics& g, const std::array<DelayEditor::Knob, DelayEditor::numKnobs>& knobs)
{
    // A big knob gets its name as centred text above it, a small one a caption with an empty
    // value, and a small knob on the mix parameter gets no name here.
    for (const auto& knob : knobs)
    {
        const float cx = knob.centreX, cy = knob.centreY, r = knob.radius;
        if (knob.big)
        {
            const bool large = r > 40.0f;
            g.setColour(textColour);
            g.setFont(makeFont(large ? 16.0f : 12.5f, true, 0.16f));
            // The name is centred on this height, since its box reaches 12 units above and below.
            // With cy 200 and radius 50, it is 200 - 56 - 22 = 122, so the box runs from 110 to
            // 134.
            const float top = cy - r * 1.12f - (large ? 22.0f : 16.0f);
            g.drawText(knob.label, juce::Rectangle<float>(cx - 110.0f, top - 12.0f, 220.0f, 24.0f),
                       juce::Justification::centred, true);
        }
        else if (knob.paramId != engine::ParameterIds::mix)
        {
            drawKnobCaption(g, {cx, cy}, r, knob.label, {}, false);
        }
    }
}

// The triangle points down. The logo area ends at 4 + 92 = 96, so b is 95 and the mark runs from
// 92.5 to 98, its tip two units past the area.
void paintMenuMark(juce::Graphics& g, bool hovered)
{
    const float cx = EditorLayout::logoArea.getX() + EditorLayout::logoArea.getWidth() * 0.5f;
    const float b = EditorLayout::logoArea.getY() + EditorLayout::logoArea.getHeight() - 1.0f;
    juce::Path mark;
    mark.addTriangle(cx - 5.0f, b - 2.5f, cx + 5.0f, b - 2.5f, cx, b + 3.0f);
    g.setColour(hovered ? accentColour : dimColour.brighter(0.3f));
    g.fillPath(mark);
}
} // namespace

void DelayEditor::paint(juce::Graphics& g)
{
    if (isLiteralDrawing())
    {
        paintLiterally(g);
        return;
    }
    // The backdrop must come first, because its copy would cover whatever was painted before it.
    backdrop.draw(g, getLocalBounds());
    paintGlowingParts(g);
}

// The sections are drawn with a glow of zero because paintGlowingParts adds their ring over the
// backdrop. Nothing drawn here may depend on the glow or the hover state, as the result is kept
// and copied again.
void DelayEditor::paintDecorations(juce::Graphics& g) const
{
    drawSection(g, EditorLayout::inMeterArea, {}, 0.0f);
    drawSection(g, EditorLayout::outMeterArea, {}, 0.0f);
    drawSection(g, EditorLayout::tapeArea, "TAPE", 0.0f);
    drawSection(g, EditorLayout::filterArea, "FILTER", 0.0f);
    paintKnobNames(g, knobs);

    // The shadow of the echo display's lower edge falls just below the display.
    const auto& s = EditorLayout::screenArea;
    const juce::Graphics::ScopedSaveState save(g);
    // The display ends at 122 + 250 = 372, so the clip keeps just the row from 372 to 373. The
    // line is placed at 371, and what it paints above the clip is cut off.
    g.reduceClipRegion(juce::Rectangle<float>(0.0f, s.getBottom(), s.getWidth(), 1.0f).toNearestInt());
    drawEngravedLine(g, 0.0f, s.getWidth(), s.getBottom() - 1.0f, 1.0f);
}

void DelayEditor::paintGlowingParts(juce::Graphics& g) const
{
    if (g.clipRegionIntersects(logoGlowBounds(EditorLayout::logoArea).getSmallestIntegerContainer()))
    {
        // The glowing parts follow the glow in visible steps: they show the step on screen.
        logoLight.draw(g, EditorLayout::logoArea, static_cast<float>(glowShown.logoLight) / 255.0f);
        // Images are blended with the context's current opacity, so it is set to full before the
        // logo is drawn.
        g.setOpacity(1.0f);
        drawImage(g, getImage(logoImage), EditorLayout::logoArea, juce::RectanglePlacement::centred);
        paintMenuMark(g, logoButton.isHovered);
        drawEngravedLine(g, 30.0f, static_cast<float>(getWidth()) - 30.0f, 106.0f, 0.7f);
    }
    for (const auto& area : {EditorLayout::tapeArea, EditorLayout::filterArea})
        if (g.clipRegionIntersects(area.getSmallestIntegerContainer()))
            drawSectionRing(g, area, static_cast<float>(glowShown.sectionRing) / 255.0f);
}

void DelayEditor::paintLiterally(juce::Graphics& g) const
{
    const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    // This path reads echo.glow directly instead of the byte levels in glowShown, so it does not
    // wait for the pacer's steps.
    drawBackground(g, {0.0f, 0.0f, w, h}, echo.glow, echo.clock);
    drawLogoGlow(g, EditorLayout::logoArea, echo.glow);
    paintMenuMark(g, logoButton.isHovered);
    drawSection(g, EditorLayout::inMeterArea, {}, 0.0f);
    drawSection(g, EditorLayout::outMeterArea, {}, 0.0f);
    drawEngravedLine(g, 30.0f, w - 30.0f, 106.0f, 0.7f);
    drawSection(g, EditorLayout::tapeArea, "TAPE", echo.glow);
    drawSection(g, EditorLayout::filterArea, "FILTER", echo.glow);
    paintKnobNames(g, knobs);

    const auto& s = EditorLayout::screenArea;
    drawEngravedLine(g, 0.0f, s.getWidth(), s.getBottom() - 1.0f, 1.0f);
}
} // namespace vesk::gui
