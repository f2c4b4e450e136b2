/*
 * Paints the logo, the fixed texts and a divider into the card's content area. paintContent takes
 * each position from bandsFor, which depends on nothing but the area, so layout checks see the
 * rectangles that are painted. The frame, the CLOSE button and closing come from OverlayPanel.
 */
#include "panels/AboutPanel.h"

#include "look/Palette.h"
#include "look/Surfaces.h"
#include "look/Text.h"

namespace vesk::gui
{
// The macro has to expand to a string literal, as it is joined to the text beside it at compile
// time.
const char* const AboutPanel::versionLine = "Stereo tape delay  -  version " VESK_VERSION_STRING;
const char* const AboutPanel::manualLine = "User's manual: " VESK_MANUAL_URL;
const char* const AboutPanel::description =
    "Tempo sync or free time, offset, ping-pong, tape drive, wow and flutter, "
    "ducking, filters and width. Made by Morv.";
const char* const AboutPanel::legalNotice =
    "VESK is (c) 2026 Morv. All rights reserved.\n"
    "VST is a registered trademark of Steinberg Media Technologies GmbH.\n"
    "Audio Units is a trademark of Apple Inc.";

AboutPanel::AboutPanel() : OverlayPanel("ABOUT", 500, 450) {}

AboutPanel::~AboutPanel() = default;

AboutPanel::Bands AboutPanel::bandsFor(juce::Rectangle<int> area)
{
    // Each band takes its height or what is left, so a small editor shrinks them from the bottom.
    const auto a = area.toFloat();
    float y = a.getY();
    // Each call moves y down, so the order of the calls is the layout and a dropped result is a
    // gap. In an area 130 high, 112 go to the logo's space and the version gets 18 of its 22; the
    // later bands are empty.
    auto take = [&](float wanted)
    {
        const float h = juce::jmax(0.0f, juce::jmin(wanted, a.getBottom() - y));
        const juce::Rectangle<float> band(a.getX(), y, a.getWidth(), h);
        y += h;
        return band;
    };

    Bands b;
    // Placed outside take(), so it keeps its size in a small area. It is centred 54 below the top
    // and runs from 6.5 above the area to 114.5 below its top, slightly past the 112 reserved.
    b.logo = {a.getX() + static_cast<float>(area.getWidth() / 2) - 125.0f, a.getY() + 54.0f - 60.5f, 250.0f,
              121.0f};
    take(112.0f);
    b.version = take(22.0f);
    take(8.0f);
    b.manual = take(22.0f);
    b.dividerY = take(8.0f).getBottom();
    take(14.0f);
    b.description = take(44.0f);
    take(6.0f);
    // Asks for more than there can be, to get the rest: 86 of the 322 in a full-size card.
    b.legal = take(1.0e9f);
    return b;
}

void AboutPanel::paintContent(juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto b = bandsFor(area);

    drawLogoGlow(g, b.logo, 0.45f);

    g.setColour(midColour);
    drawWrappedText(g, makeFont(13.0f, false, 0.0f), versionLine, b.version, juce::Justification::centred);

    g.setFont(makeFont(11.5f, false, 0.0f));
    g.drawFittedText(manualLine, b.manual.toNearestInt(), juce::Justification::centred, 1);

    drawEngravedLine(g, static_cast<float>(area.getX()) + 30.0f, static_cast<float>(area.getRight()) - 30.0f,
                     b.dividerY, 0.5f);

    // Set again because drawEngravedLine leaves its own colour behind.
    g.setColour(midColour);
    drawWrappedText(g, makeFont(12.5f, false, 0.0f), description, b.description,
                    juce::Justification::centred);

    g.setColour(dimColour.brighter(0.4f));
    drawWrappedText(g, makeFont(11.0f, false, 0.0f), legalNotice, b.legal, juce::Justification::centredTop);
}
} // namespace vesk::gui
