#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::gui
{
// The colours every painted surface shares.
inline const juce::Colour textColour{0xffececec};   // bright text, titles, values
inline const juce::Colour dimColour{0xff5d5e61};    // disabled text
inline const juce::Colour accentColour{0xffe8101c}; // pointers, underlines, lit switches, glows
inline const juce::Colour midColour{0xff9b9b9d};    // secondary text, captions
} // namespace vesk::gui
