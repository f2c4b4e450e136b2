// The editor's window against the screen: the sizes that fit a work area, and the size a saved
// one that does not fit opens at.
#include "panels/WindowFit.h"
#include "EditorFixture.h"

using namespace vesk::gui;

TEST(WindowFit, ASavedSizeThatDoesNotFitOpensAtTheLargestOfferedSizeThatDoes)
{
    const struct
    {
        juce::Rectangle<int> workArea;
        float hostScale, saved, opens;
    } cases[] = {
        {{0, 0, 1400, 900}, 1.0f, 1.5f, 1.3f}, // 1440 x 960 does not fit; 1248 x 832 does
        {{0, 0, 1400, 900}, 1.0f, 1.3f, 1.3f},
        {{0, 0, 1920, 1040}, 1.0f, 1.5f, 1.5f}, // a screen of 1080 lines less a panel
        {{0, 0, 1366, 740}, 1.0f, 1.5f, 1.0f},  // a laptop: 115 % and above do not fit
        {{0, 0, 1366, 740}, 1.0f, 1.15f, 1.0f},
        {{0, 0, 1366, 740}, 1.0f, 1.2f, 1.0f},  // a hand-edited size, between the offered ones
        {{0, 0, 1366, 740}, 1.0f, 0.5f, 0.5f},  // smaller than every offered size: as saved
        {{0, 0, 2880, 1800}, 2.0f, 1.5f, 1.3f}, // a host scale of 2 doubles the window
        {{0, 0, 600, 400}, 1.0f, 1.0f, 0.75f},  // nothing fits: the smallest offered size
    };
    for (const auto& c : cases)
    {
        const WindowFit fit(c.workArea, c.hostScale);
        EXPECT_FLOAT_EQ(fit.scaleFor(c.saved), c.opens) << c.workArea.toString() << " at " << c.saved;
    }
    EXPECT_FLOAT_EQ(WindowFit().scaleFor(2.0f), 2.0f) << "without a screen every size fits";
}

using WindowFitOfTheEditor = vesk::test::EditorFixture;

TEST_F(WindowFitOfTheEditor, WithoutADisplayTheEditorTakesTheSavedSize)
{
    processor.machineSettings.uiScale = 1.5f;
    auto& e = open();
    EXPECT_EQ(e.getBoundsInParent(), juce::Rectangle<int>(0, 0, 1440, 960));
    EXPECT_TRUE(e.windowFit().fits(2.0f));
}
