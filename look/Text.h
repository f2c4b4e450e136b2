#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The default typeface at `height`, bold or plain, with extra kerning.
juce::Font makeFont(float height, bool bold, float kerning);

// Width of `text` set in `font`.
float textWidth(const juce::Font& font, const juce::String& text);

// A note set in `area`: broken at spaces and line feeds onto as many lines as it needs, never
// squeezed sideways (the framework's fitted text squashes a line that is a little too wide),
// aligned in the area as `justification` says.
struct WrappedText
{
    juce::GlyphArrangement glyphs;
    int lines = 0;
};
WrappedText wrapText(const juce::Font& font, const juce::String& text, juce::Rectangle<float> area,
                     juce::Justification justification);
void drawWrappedText(juce::Graphics& g, const juce::Font& font, const juce::String& text,
                     juce::Rectangle<float> area, juce::Justification justification);
} // namespace vesk::gui
