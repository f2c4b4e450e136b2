/*
 * Turns the continuous glow into five byte levels and measures how far two such sets lie apart, so
 * that callers can tell whether a change would be visible before they repaint.
 */
#include "editor/GlowLook.h"

#include "look/Palette.h"
#include "look/Surfaces.h"

#include <algorithm>
#include <cstdlib>

namespace vesk::gui
{
GlowLook GlowLook::at(float glow, double clock)
{
    auto alpha = [](float a)
    { return juce::Colours::black.withAlpha(juce::jlimit(0.0f, 1.0f, a)).getAlpha(); };
    GlowLook look;
    look.darkening = alpha(backgroundDarkening(glow));
    look.veins = alpha(veinsOpacity(glow, clock));
    look.logoLight = alpha(logoGlowAlpha(glow));
    look.sectionRing = alpha(sectionGlowAlpha(glow));
    // Brightness is inverted into a black overlay: full brightness gives 0.
    look.hallShade = alpha(1.0f - hallBrightness(glow));
    return look;
}

int GlowLook::distanceTo(const GlowLook& o) const
{
    auto d = [](juce::uint8 a, juce::uint8 b) { return std::abs(static_cast<int>(a) - static_cast<int>(b)); };
    // The largest single difference counts, not the sum: differences of 3 and 5 give 5.
    return std::max({d(darkening, o.darkening), d(veins, o.veins), d(logoLight, o.logoLight),
                     d(sectionRing, o.sectionRing), d(hallShade, o.hallShade)});
}
} // namespace vesk::gui
