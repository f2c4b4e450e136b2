/*
 * Makes fonts, measures text and sets wrapped notes, with the JUCE font interface chosen at
 * compile time. wrapText lays the glyphs out from the top of the area, counts their lines and then
 * moves the whole block. drawWrappedText draws that same result, so what a caller measures is what
 * appears.
 */
#include "look/Text.h"

namespace vesk::gui
{
juce::Font makeFont(float height, bool bold, float kerning)
{
    const int style = bold ? juce::Font::bold : juce::Font::plain;
#if JUCE_MAJOR_VERSION >= 8
    juce::Font font(juce::FontOptions(height, style));
#else
    juce::Font font(height, style);
#endif
    font.setExtraKerningFactor(kerning);
    return font;
}

float textWidth(const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth(font, text);
#else
    return font.getStringWidthFloat(text);
#endif
}

WrappedText wrapText(const juce::Font& font, const juce::String& text, juce::Rectangle<float> area,
                     juce::Justification justification)
{
    WrappedText wrapped;
    auto& glyphs = wrapped.glyphs;
    // The y passed is the first line's baseline, so the ascent puts the top of that line at the
    // top of the area. Only the horizontal flags go in; the vertical ones are handled below.
    glyphs.addJustifiedText(font, text, area.getX(), area.getY() + font.getAscent(), area.getWidth(),
                            justification.getOnlyHorizontalFlags());
    // Text without glyphs reports 0 lines and has no first glyph to read.
    if (glyphs.getNumGlyphs() == 0)
        return wrapped;

    float lastBaseline = glyphs.getGlyph(0).getBaselineY();
    wrapped.lines = 1;
    for (int i = 1; i < glyphs.getNumGlyphs(); ++i)
        if (glyphs.getGlyph(i).getBaselineY() > lastBaseline)
        {
            lastBaseline = glyphs.getGlyph(i).getBaselineY();
            ++wrapped.lines;
        }

    // Placed vertically as a block.
    const float height = lastBaseline + font.getDescent() - area.getY();
    // A block 30 high in an area 44 high moves down 7 when centred, 14 at the bottom. A block
    // taller than the area gives a negative shift, so centred text spills equally at both ends.
    float shift = 0.0f;
    if (justification.testFlags(juce::Justification::verticallyCentred))
        shift = (area.getHeight() - height) * 0.5f;
    else if (justification.testFlags(juce::Justification::bottom))
        shift = area.getHeight() - height;
    glyphs.moveRangeOfGlyphs(0, -1, 0.0f, shift);
    return wrapped;
}

void drawWrappedText(juce::Graphics& g, const juce::Font& font, const juce::String& text,
                     juce::Rectangle<float> area, juce::Justification justification)
{
    wrapText(font, text, area, justification).glyphs.draw(g);
}
} // namespace vesk::gui
