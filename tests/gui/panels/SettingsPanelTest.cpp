// The settings panel: what it shows, what it saves, and how the open editor follows.
#include "EditorFixture.h"
#include "UiDriver.h"
#include "settings/DataDirectory.h"
#include "settings/MachineSettings.h"

using namespace vesk::engine;
using namespace vesk::settings;
using namespace vesk::test;
using vesk::gui::DelayEditor;

namespace
{
// The fixture's processor is constructed before SetUp runs, so the deletion in TearDown is what
// lets the next test's processor start from the defaults (100 %, tooltips on). SetUp removes a
// file left over from elsewhere before the test looks at it.
class SettingsPanel : public EditorFixture
{
protected:
    void SetUp() override { getSettingsFile().deleteFile(); }
    void TearDown() override
    {
        EditorFixture::TearDown();
        getSettingsFile().deleteFile();
    }

    // Refreshes before showing, so the controls hold the processor's current settings, including
    // those a test has just changed in memory.
    vesk::gui::SettingsPanel& openPanel(DelayEditor& e)
    {
        e.getSettingsPanel().refreshFromSettings();
        e.getSettingsPanel().setVisible(true);
        return e.getSettingsPanel();
    }

    juce::StringArray itemTexts(juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add(box.getItemText(i));
        return texts;
    }
};
} // namespace

TEST_F(SettingsPanel, OpeningShowsTheCurrentValuesAndWritesNothing)
{
    auto& e = openOnScreen();
    // A fixed work area keeps the list independent of the real display. 1920 x 1160 has room for
    // 150 %, so no entry gets a suffix. It is set before openPanel, whose refresh uses it.
    e.getSettingsPanel().windowFit = [] { return vesk::gui::WindowFit({0, 0, 1920, 1160}, 1.0f); };
    auto& panel = openPanel(e);
    EXPECT_EQ(panel.getWindowSizeBox().getSelectedId(), 100);
    EXPECT_EQ(itemTexts(panel.getWindowSizeBox()),
              juce::StringArray({"75 %", "90 %", "100 %", "115 %", "130 %", "150 %"}));
    EXPECT_TRUE(panel.getTooltipsToggle().getToggleState());
    // A save set off by filling the controls could still be queued; delivering the messages first
    // makes the check below catch it.
    pumpMessages();
    EXPECT_FALSE(getSettingsFile().exists());
}

TEST_F(SettingsPanel, ChoosingAWindowSizeSavesOnceAndRescalesTheEditor)
{
    // Differs from the default, so the saved file shows whether the state in memory was written
    // along with the scale.
    processor.machineSettings.showTooltips = false;
    auto& e = openOnScreen();
    auto& panel = openPanel(e);
    auto& box = panel.getWindowSizeBox();

    int changes = 0;
    // The wrapper calls the handler it replaces, so counting the changes does not cut off the
    // reaction already installed.
    const auto reapply = panel.onSettingsChanged;
    panel.onSettingsChanged = [&]
    {
        ++changes;
        reapply();
    };

    // Both keys come before any message is delivered. The box notifies asynchronously, so the
    // steps from 100 to 115 to 130 arrive as a single change.
    box.keyPressed(juce::KeyPress(juce::KeyPress::downKey)); // 115 %
    box.keyPressed(juce::KeyPress(juce::KeyPress::downKey)); // 130 %
    pumpMessages();

    EXPECT_FLOAT_EQ(processor.machineSettings.uiScale, 1.3f);
    EXPECT_EQ(changes, 1) << "one save for the settled choice";
    const auto xml = juce::parseXML(getSettingsFile());
    ASSERT_NE(xml, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(xml->getDoubleAttribute("uiScale")), 1.3f);
    EXPECT_EQ(xml->getStringAttribute("showTooltips"), "0") << "with the current tooltip state";
    // The editor is scaled by its transform; its unscaled size stays 960 x 640, which gives 1248 x
    // 832 at 1.3.
    EXPECT_FLOAT_EQ(e.getTransform().mat00, 1.3f);
    EXPECT_EQ(juce::roundToInt(960.0f * e.getTransform().mat00), 1248);
    EXPECT_EQ(juce::roundToInt(640.0f * e.getTransform().mat11), 832);
    EXPECT_EQ(panel.getBounds(), e.getLocalBounds()) << "the panel still covers the editor";
}

TEST_F(SettingsPanel, TheToggleSavesTheScaleWithTheNewTooltipState)
{
    processor.machineSettings.uiScale = 0.75f;
    auto& e = openOnScreen();
    auto& panel = openPanel(e);
    // triggerClick only posts the click, so nothing has changed until the messages are pumped.
    panel.getTooltipsToggle().triggerClick();
    pumpMessages();

    EXPECT_FALSE(processor.machineSettings.showTooltips);
    // Compares the whole text, so attribute order, line ends and number format count too. 0.75 is
    // exact in binary and prints without rounding digits.
    EXPECT_EQ(getSettingsFile().loadFileAsString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VESKSETTINGS uiScale=\"0.75\" "
              "showTooltips=\"0\"/>\r\n");

    DelayProcessor next; // a new instance picks it up
    EXPECT_FLOAT_EQ(next.machineSettings.uiScale, 0.75f);
    EXPECT_FALSE(next.machineSettings.showTooltips);
}

TEST_F(SettingsPanel, AHandEditedScaleIsOfferedAsASeventhChoice)
{
    getDataDirectory();
    getSettingsFile().replaceWithText(R"(<VESKSETTINGS uiScale="1.2" showTooltips="1"/>)");
    // Settings are read on construction. The fixture's processor was built before the file was
    // written, so this test needs its own.
    DelayProcessor loaded;
    DelayEditor e(loaded);
    auto& box = openPanel(e).getWindowSizeBox();
    EXPECT_EQ(box.getNumItems(), 7);
    // The extra entry is appended after the six standard ones, not sorted in between 115 and 130.
    // Its id is the percentage, 1.2 giving 120.
    EXPECT_EQ(box.getItemText(6), "120 %");
    EXPECT_EQ(box.getSelectedId(), 120);
    EXPECT_EQ(juce::roundToInt(960.0f * e.getTransform().mat00), 1152);
}

TEST_F(SettingsPanel, SizesLargerThanTheScreenAreMarkedAndASavedOneThatDoesNotFitIsExplained)
{
    // Work areas: a 1400 x 900 screen, a laptop's 768 lines less a panel, and a screen of 1080
    // lines less a panel, where 150 % (1440 x 960 and the frame) just fits.
    const struct
    {
        juce::Rectangle<int> workArea;
        float saved;
        std::vector<int> tooLarge;
        // Empty when the saved size fits, even if other sizes are marked. Otherwise it names the
        // largest offered size that fits: at 1400 x 900, 130 % needs 1248 x 832 and 150 % needs
        // 1440 x 960, so 130 is named.
        const char* note;
    } cases[] = {
        {{0, 0, 1400, 900}, 1.5f, {150}, "150 % does not fit this screen: VESK opens at 130 % here."},
        {{0, 0, 1400, 900}, 1.3f, {150}, ""},
        {{0, 28, 1366, 740},
         1.5f,
         {115, 130, 150},
         "150 % does not fit this screen: VESK opens at 100 % here."},
        {{0, 28, 1366, 740}, 0.9f, {115, 130, 150}, ""},
        {{0, 0, 1920, 1040}, 1.5f, {}, ""},
        {{0, 0, 800, 600},
         1.0f,
         {90, 100, 115, 130, 150},
         "100 % does not fit this screen: VESK opens at 75 % here."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.workArea.toString() + " at " + juce::String(c.saved));
        processor.machineSettings.uiScale = c.saved;
        auto& e = open();
        auto& panel = e.getSettingsPanel();
        panel.windowFit = [&] { return vesk::gui::WindowFit(c.workArea, 1.0f); };
        panel.refreshFromSettings();

        juce::StringArray expected;
        // The suffix follows two spaces, as in "150 %  (too large)". On the 740-line area 115 % is
        // marked too: its 736 lines leave only 4 for the frame.
        for (const int size : {75, 90, 100, 115, 130, 150})
            expected.add(juce::String(size) + " %" +
                         (std::find(c.tooLarge.begin(), c.tooLarge.end(), size) != c.tooLarge.end()
                              ? "  (too large)"
                              : ""));
        EXPECT_EQ(itemTexts(panel.getWindowSizeBox()), expected) << "every size is offered";
        // The saved size stays selected even when marked. Rounding matters because 1.3f times 100
        // need not be exactly 130.
        EXPECT_EQ(panel.getWindowSizeBox().getSelectedId(), juce::roundToInt(c.saved * 100.0f));
        EXPECT_EQ(panel.getFitNote(), c.note);
        EXPECT_FLOAT_EQ(processor.machineSettings.uiScale, c.saved) << "the setting stays as it is";
    }
}
