// The editor as a CLAP host shows it: the console CLAP host embeds it in an X11 window of its own
// on a private X server (1280 by 1024), at the host's scale times the user's saved window size.
#include "ClapPrograms.h"
#include "VirtualDisplay.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <set>

using namespace vesk::test;

namespace
{
juce::var pair(int a, int b)
{
    return juce::Array<juce::var>{a, b};
}
} // namespace

TEST(ClapEditor, OpensEmbeddedAtTheHostsScaleTimesTheSavedSizeAndClosesWithoutAssertions)
{
    const TempFolder temp;
    const VirtualDisplay display(temp.file("xvfb.log"));
    ASSERT_TRUE(display.isRunning());
    const struct
    {
        const char* name;
        const char* settings;
        double hostScale;
        int width, height;
    } cases[] = {{"default", nullptr, 1.0, 960, 640},
                 {"host125", nullptr, 1.25, 1200, 800},
                 {"user75", R"(<VESKSETTINGS uiScale="0.75" showTooltips="1"/>)", 1.0, 720, 480},
                 {"host150-user50", R"(<VESKSETTINGS uiScale="0.5" showTooltips="1"/>)", 1.5, 720, 480}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TempFolder data;
        if (c.settings != nullptr)
            data.file("settings.xml").replaceWithText(c.settings);
        // Kept beside the build for a person to look at.
        const auto picture =
            juce::File(VESK_BUILD_DIR).getChildFile("clap-editor-" + juce::String(c.name) + ".png");
        const auto run =
            runClapHost("editor",
                        {"--scale", juce::String(c.hostScale), "--seconds", "1.5", "--screenshot",
                         picture.getFullPathName(), "--set", "feedback=80", "--set", "pingpong=1"},
                        {"DISPLAY=" + juce::String(display.getName()),
                         "VESK_DATA_DIR=" + data.file("").getFullPathName()});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.json["size"], pair(c.width, c.height)) << run.output;
        EXPECT_EQ(run.json["window"], pair(c.width, c.height)) << run.output;
        EXPECT_EQ(run.json["embedded"], pair(c.width, c.height)) << run.output;
        // The framework is served through the host's timer (JUCE 7) or its file descriptors (JUCE 8).
        EXPECT_EQ(assertionsBeyondTheWrappers(run.errors), juce::StringArray()) << run.errors;

        // The window shows the editor, not an empty frame: the stone's shades and the red accent.
        const auto image = juce::ImageFileFormat::loadFrom(picture);
        ASSERT_EQ(image.getWidth(), c.width);
        ASSERT_EQ(image.getHeight(), c.height);
        int distinct = 0, red = 0;
        std::set<juce::uint32> seen;
        for (int y = 0; y < image.getHeight(); y += 4)
            for (int x = 0; x < image.getWidth(); x += 4)
            {
                const auto colour = image.getPixelAt(x, y);
                if (seen.insert(colour.getARGB()).second)
                    ++distinct;
                red += colour.getRed() > 150 && colour.getGreen() < 80 && colour.getBlue() < 80 ? 1 : 0;
            }
        EXPECT_GT(distinct, 500);
        EXPECT_GT(red, 10);
    }
}
