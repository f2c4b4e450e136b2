/*
 * Font and label helpers that keep the font calls which differ from JUCE 8 on out of the callers.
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

juce::String formatHz(float hz)
{
    // Two decimals below 10 kHz and one from there on: 9999 gives "10.00 kHz", 10000 gives "10.0
    // kHz".
    if (hz >= 1000.0f)
        return juce::String(static_cast<double>(hz) / 1000.0, hz < 10000.0f ? 2 : 1) + " kHz";
    return juce::String(juce::roundToInt(hz)) + " Hz";
}
} // namespace vesk::gui
