// The machine settings file: where it lives, how it is read, and what is written.
#include "settings/MachineSettings.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Points VESK_DATA_DIR at a fresh folder for one test and restores it afterwards.
class MachineSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        previous = std::getenv("VESK_DATA_DIR");
        folder = juce::File::createTempFile("vesk-settings");
        useFolder(folder);
    }
    void TearDown() override
    {
        setenv("VESK_DATA_DIR", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }
    static void useFolder(const juce::File& f)
    {
        setenv("VESK_DATA_DIR", f.getFullPathName().toRawUTF8(), 1);
    }

    juce::File settingsFile() const { return folder.getChildFile("settings.xml"); }
    void writeSettings(const juce::String& text) const
    {
        folder.createDirectory();
        settingsFile().replaceWithText(text);
    }

    juce::String previous;
    juce::File folder;
};
} // namespace

TEST_F(MachineSettings, NoFileGivesTheDefaultsAndCreatesTheFolder)
{
    ASSERT_FALSE(folder.exists());
    DelayProcessor p;
    EXPECT_FLOAT_EQ(p.uiScale, 1.0f);
    EXPECT_TRUE(p.showTooltips);
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_FALSE(settingsFile().exists()) << "loading writes nothing";
    EXPECT_EQ(getSettingsFile(), settingsFile());
}

TEST_F(MachineSettings, ScaleIsClampedAndReadAsANumber)
{
    const std::pair<const char*, float> cases[] = {
        {R"(uiScale="3")", 2.0f},     {R"(uiScale="0.2")", 0.5f},
        {R"(uiScale="lots")", 0.5f},  {"", 1.0f},
        {R"(uiScale="1.25")", 1.25f}, {R"(uiScale=" 0.75 ")", 0.75f},
        {R"(uiScale="1.5e0")", 1.5f},
    };
    for (const auto& [attribute, expected] : cases)
    {
        writeSettings(juce::String("<VESKSETTINGS ") + attribute + "/>");
        DelayProcessor p;
        EXPECT_FLOAT_EQ(p.uiScale, expected) << attribute;
    }
}

TEST_F(MachineSettings, TooltipsAreOnForYesTrueOrOneAndWhenMissing)
{
    const std::pair<const char*, bool> cases[] = {
        {R"(showTooltips="1")", true},      {R"(showTooltips="yes")", true},
        {R"(showTooltips="Y")", true},      {R"(showTooltips="t")", true},
        {R"(showTooltips="  True")", true}, {R"(showTooltips="0")", false},
        {R"(showTooltips="no")", false},    {R"(showTooltips="false")", false},
        {R"(showTooltips="")", false},      {"", true},
    };
    for (const auto& [attribute, expected] : cases)
    {
        writeSettings(juce::String("<VESKSETTINGS uiScale=\"1.0\" ") + attribute + "/>");
        DelayProcessor p;
        EXPECT_EQ(p.showTooltips, expected) << attribute;
    }
}

TEST_F(MachineSettings, BrokenFilesKeepTheDefaultsAndAnotherRootNameIsHonoured)
{
    for (const char* text : {"", "not xml at all", "<VESKSETTINGS uiScale=\"1.5",
                             "<VESKSETTINGS uiScale=\"1.5\"><A></VESKSETTINGS>"})
    {
        ASSERT_EQ(juce::parseXML(juce::String(text)), nullptr) << text;
        writeSettings(text);
        DelayProcessor p;
        EXPECT_FLOAT_EQ(p.uiScale, 1.0f) << text;
        EXPECT_TRUE(p.showTooltips) << text;
    }

    writeSettings(R"(<?xml version="1.0"?><SOMETHINGELSE uiScale="1.5" showTooltips="0"/>)");
    DelayProcessor p;
    EXPECT_FLOAT_EQ(p.uiScale, 1.5f);
    EXPECT_FALSE(p.showTooltips);
}

TEST_F(MachineSettings, SaveWritesTheWholeFileInTheFrameworksTextForm)
{
    DelayProcessor p;
    p.uiScale = 0.75f;
    p.showTooltips = false;
    p.saveMachineSettings();

    EXPECT_EQ(settingsFile().loadFileAsString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VESKSETTINGS uiScale=\"0.75\" "
              "showTooltips=\"0\"/>\r\n");
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 1) << "no temporary left behind";

    p.uiScale = 1.0f;
    p.showTooltips = true;
    p.saveMachineSettings();
    const auto xml = juce::parseXML(settingsFile());
    EXPECT_EQ(xml->getStringAttribute("uiScale"), "1.0");
    EXPECT_EQ(xml->getStringAttribute("showTooltips"), "1");
}

TEST_F(MachineSettings, TwoInstancesLastWriterWinsForBothValues)
{
    DelayProcessor a, b;
    a.uiScale = 1.5f;
    a.saveMachineSettings();
    b.showTooltips = false;
    b.saveMachineSettings(); // b still holds scale 1.0

    DelayProcessor c;
    EXPECT_FLOAT_EQ(c.uiScale, 1.0f);
    EXPECT_FALSE(c.showTooltips);
    EXPECT_FLOAT_EQ(a.uiScale, 1.5f) << "a running instance keeps its own copy";
}

TEST_F(MachineSettings, DataDirectoryVariableIsTheOnlyPlaceUsed)
{
    const auto other = juce::File::createTempFile("vesk-other");
    useFolder(other.getChildFile("nested").getChildFile("deeper"));
    DelayProcessor p;
    p.uiScale = 1.3f;
    p.saveMachineSettings();
    EXPECT_TRUE(other.getChildFile("nested/deeper/settings.xml").existsAsFile())
        << "missing parents are created";
    EXPECT_FALSE(settingsFile().exists());
    other.deleteRecursively();
}

TEST_F(MachineSettings, WithoutTheVariableTheUsersApplicationDataFolderIsUsed)
{
    // On Linux that is the framework's per-user config folder, ~/.config.
    const auto home = juce::File::createTempFile("vesk-home");
    home.createDirectory();
    const juce::String oldHome = std::getenv("HOME");
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv("VESK_DATA_DIR", "", 1);

    EXPECT_EQ(getDataDirectory().getFullPathName(), home.getChildFile(".config/Morv/Vesk").getFullPathName());
    EXPECT_TRUE(home.getChildFile(".config/Morv/Vesk").isDirectory());

    setenv("HOME", oldHome.toRawUTF8(), 1);
    home.deleteRecursively();
}

TEST_F(MachineSettings, AnUnwritableFolderFailsSilentlyAndKeepsTheValuesInMemory)
{
    const auto blocker = juce::File::createTempFile("vesk-blocker");
    blocker.replaceWithText("a file where the folder should be");
    useFolder(blocker.getChildFile("settings"));
    DelayProcessor p;
    p.uiScale = 1.5f;
    p.saveMachineSettings();
    EXPECT_FLOAT_EQ(p.uiScale, 1.5f);
    EXPECT_FALSE(blocker.getChildFile("settings/settings.xml").exists());
    blocker.deleteFile();
}
