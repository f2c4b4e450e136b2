// The panels' notes, readable: broken onto the lines they need instead of squeezed sideways, and
// within their bands, at the editor's design size (every window size scales that as a whole).
#include "EditorFixture.h"
#include "look/Text.h"

using namespace vesk::gui;
using namespace vesk::test;

namespace
{
// The width of the glyphs that are not spaces: squeezing makes it smaller, breaking lines does not.
float inkWidth(juce::GlyphArrangement glyphs)
{
    float width = 0.0f;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        if (!glyphs.getGlyph(i).isWhitespace())
            width += glyphs.getGlyph(i).getRight() - glyphs.getGlyph(i).getLeft();
    return width;
}

float naturalInkWidth(const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement line;
    line.addLineOfText(font, text.replaceCharacter('\n', ' '), 0.0f, 0.0f);
    return inkWidth(line);
}
} // namespace

using PanelNotes = EditorFixture;

TEST_F(PanelNotes, WrapOntoTheLinesTheyNeedWithinTheirBandsAndAreNeverSqueezed)
{
    auto& e = open();
    auto& settings = e.getSettingsPanel();
    const auto settingsArea = settings.getContentBounds();
    const auto about = AboutPanel::bandsFor(e.getAboutPanel().getContentBounds());
    const struct
    {
        const char* what;
        juce::String text;
        float fontHeight;
        juce::Rectangle<float> band;
        juce::Justification justification;
        int lines;
    } notes[] = {
        {"settings", SettingsPanel::description, 12.5f, settings.noteAreas(settingsArea).description,
         juce::Justification::topLeft, 2},
        {"about: version", AboutPanel::versionLine, 13.0f, about.version, juce::Justification::centred, 1},
        {"about: description", AboutPanel::description, 12.5f, about.description,
         juce::Justification::centred, 2},
        {"about: legal", AboutPanel::legalNotice, 11.0f, about.legal, juce::Justification::centredTop, 3},
    };
    for (const auto& n : notes)
    {
        SCOPED_TRACE(n.what);
        const auto font = makeFont(n.fontHeight, false, 0.0f);
        const auto wrapped = wrapText(font, n.text, n.band, n.justification);
        EXPECT_EQ(wrapped.lines, n.lines);
        EXPECT_NEAR(inkWidth(wrapped.glyphs), naturalInkWidth(font, n.text), 0.01f) << "not squeezed";
        const auto box = wrapped.glyphs.getBoundingBox(0, -1, true);
        EXPECT_TRUE(n.band.expanded(0.5f).contains(box)) << box.toString() << " in " << n.band.toString();
    }

    // The guard: the framework's fitted text squeezes the settings note onto one line.
    juce::GlyphArrangement fitted;
    const auto band = settings.noteAreas(settingsArea).description;
    const auto font = makeFont(12.5f, false, 0.0f);
    fitted.addFittedText(font, SettingsPanel::description, band.getX(), band.getY(), band.getWidth(),
                         band.getHeight(), juce::Justification::topLeft, 6);
    EXPECT_LT(inkWidth(fitted), 0.9f * naturalInkWidth(font, SettingsPanel::description));
}
