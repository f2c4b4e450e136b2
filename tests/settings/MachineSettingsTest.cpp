// The machine settings file: where it lives, how it is read, and what is written.
#include "settings/MachineSettings.h"
#include "EnvironmentVariable.h"
#include "settings/DataDirectory.h"
#include "settings/PlatformFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#if JUCE_WINDOWS
#include <windows.h>

#include <shlobj.h>
#else
#include <sys/stat.h>
#endif

using namespace vesk::settings;
using vesk::test::setEnvironmentVariable;

namespace
{
// Points VESK_DATA_DIR at a fresh folder for one test and restores it afterwards.
class SettingsFile : public testing::Test
{
protected:
    // The old value is read before it is replaced. createTempFile only picks an unused name, so
    // the folder does not exist until a test or the code creates it.
    void SetUp() override
    {
        previous = PlatformFolders::environmentVariable("VESK_DATA_DIR");
        folder = juce::File::createTempFile("vesk-settings");
        useFolder(folder);
    }
    void TearDown() override
    {
        setEnvironmentVariable("VESK_DATA_DIR", previous);
        folder.deleteRecursively();
    }
    // The variable is looked up again on later loads and not remembered for the whole process, so
    // a test may switch folders halfway.
    static void useFolder(const juce::File& f)
    {
        setEnvironmentVariable("VESK_DATA_DIR", f.getFullPathName());
    }

    // Follows the fixture's own folder even after useFolder has pointed the variable elsewhere,
    // which lets a test check that nothing was written here.
    juce::File settingsFile() const { return folder.getChildFile("settings.xml"); }
    void writeSettings(const juce::String& text) const
    {
        // The folder is only a name until now, and the file cannot be written without it.
        folder.createDirectory();
        settingsFile().replaceWithText(text);
    }

    // What a new processor holds: the defaults, then the file.
    static MachineSettings loaded()
    {
        MachineSettings s;
        s.load();
        return s;
    }

    juce::String previous;
    juce::File folder;
};
} // namespace

TEST_F(SettingsFile, NoFileGivesTheDefaultsAndCreatesTheFolder)
{
    // Makes sure that the folder found below was created by loading.
    ASSERT_FALSE(folder.exists());
    auto p = loaded();
    EXPECT_FLOAT_EQ(p.uiScale, 1.0f);
    EXPECT_TRUE(p.showTooltips);
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_FALSE(settingsFile().exists()) << "loading writes nothing";
    EXPECT_EQ(getSettingsFile(), settingsFile());
}

TEST_F(SettingsFile, ScaleIsClampedAndReadAsANumber)
{
    // Numbers outside 0.5 to 2.0 move to the nearer end, so 3 becomes 2.0. A text that is no
    // number ends at 0.5 as well; only a missing attribute gives the default of 1.0.
    const std::pair<const char*, float> cases[] = {
        {R"(uiScale="3")", 2.0f},     {R"(uiScale="0.2")", 0.5f},
        {R"(uiScale="lots")", 0.5f},  {"", 1.0f},
        {R"(uiScale="1.25")", 1.25f}, {R"(uiScale=" 0.75 ")", 0.75f},
        {R"(uiScale="1.5e0")", 1.5f},
    };
    for (const auto& [attribute, expected] : cases)
    {
        writeSettings(juce::String("<VESKSETTINGS ") + attribute + "/>");
        auto p = loaded();
        EXPECT_FLOAT_EQ(p.uiScale, expected) << attribute;
    }
}

TEST_F(SettingsFile, TooltipsAreOnForYesTrueOrOneAndWhenMissing)
{
    // Case and leading spaces do not matter. An attribute that is present but empty means off,
    // while a missing one means on.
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
        auto p = loaded();
        EXPECT_EQ(p.showTooltips, expected) << attribute;
    }
}

TEST_F(SettingsFile, BrokenFilesKeepTheDefaultsAndAnotherRootNameIsHonoured)
{
    for (const char* text : {"", "not xml at all", "<VESKSETTINGS uiScale=\"1.5",
                             "<VESKSETTINGS uiScale=\"1.5\"><A></VESKSETTINGS>"})
    {
        // Confirms that the framework's parser refuses the text too, so each case really is broken
        // XML. Two of them contain a scale of 1.5, which must not get through from a half-read
        // file.
        ASSERT_EQ(juce::parseXML(juce::String(text)), nullptr) << text;
        writeSettings(text);
        auto p = loaded();
        EXPECT_FLOAT_EQ(p.uiScale, 1.0f) << text;
        EXPECT_TRUE(p.showTooltips) << text;
    }

    // The root's name is not checked; its attributes alone decide.
    writeSettings(R"(<?xml version="1.0"?><SOMETHINGELSE uiScale="1.5" showTooltips="0"/>)");
    auto p = loaded();
    EXPECT_FLOAT_EQ(p.uiScale, 1.5f);
    EXPECT_FALSE(p.showTooltips);
}

TEST_F(SettingsFile, SaveWritesTheWholeFileInTheFrameworksTextForm)
{
    auto p = loaded();
    p.uiScale = 0.75f;
    p.showTooltips = false;
    p.save();

    // Compares the whole text, including the CRLF line ends, the blank line after the declaration
    // and the switch written as 0.
    EXPECT_EQ(settingsFile().loadFileAsString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VESKSETTINGS uiScale=\"0.75\" "
              "showTooltips=\"0\"/>\r\n");
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 1) << "no temporary left behind";

    // The second save goes over an existing file, and a whole number keeps its decimal: "1.0", not
    // "1".
    p.uiScale = 1.0f;
    p.showTooltips = true;
    p.save();
    const auto xml = juce::parseXML(settingsFile());
    EXPECT_EQ(xml->getStringAttribute("uiScale"), "1.0");
    EXPECT_EQ(xml->getStringAttribute("showTooltips"), "1");
}

TEST_F(SettingsFile, TwoInstancesLastWriterWinsForBothValues)
{
    // Both load before either saves, so neither knows of the other's change.
    auto a = loaded(), b = loaded();
    a.uiScale = 1.5f;
    a.save();
    b.showTooltips = false;
    // A save writes both values from memory, not just the changed one, so the 1.5 in the file goes
    // back to 1.0.
    b.save(); // b still holds scale 1.0

    auto c = loaded();
    EXPECT_FLOAT_EQ(c.uiScale, 1.0f);
    EXPECT_FALSE(c.showTooltips);
    EXPECT_FLOAT_EQ(a.uiScale, 1.5f) << "a running instance keeps its own copy";
}

TEST_F(SettingsFile, DataDirectoryVariableIsTheOnlyPlaceUsed)
{
    const auto other = juce::File::createTempFile("vesk-other");
    // Neither of the two levels exists yet, nor does their parent.
    useFolder(other.getChildFile("nested").getChildFile("deeper"));
    auto p = loaded();
    p.uiScale = 1.3f;
    p.save();
    EXPECT_TRUE(other.getChildFile("nested/deeper/settings.xml").existsAsFile())
        << "missing parents are created";
    EXPECT_FALSE(settingsFile().exists());
    // The fixture removes only its own folder, so this one is cleaned up here.
    other.deleteRecursively();
}

TEST_F(SettingsFile, DataDirectoryVariableTakesAnyFolderName)
{
    // Accents and other scripts in a folder name are common in user names; on Windows they only
    // survive the wide-character calls.
    const auto base = juce::File::createTempFile("vesk-names");
    // The escapes keep this source plain ASCII, and the u8 prefix gives the UTF-8 bytes that
    // fromUTF8 expects.
    for (const auto* name : {u8"with spaces", u8"R\u00e9glages \u00fcbung", u8"\u8a2d\u5b9a"})
    {
        const auto target = base.getChildFile(juce::String::fromUTF8(name));
        useFolder(target);
        auto p = loaded();
        p.uiScale = 1.25f;
        p.save();
        EXPECT_TRUE(target.getChildFile("settings.xml").existsAsFile()) << name;
        // Loading again checks that reading finds the same folder as writing, and not only that a
        // file appeared.
        EXPECT_FLOAT_EQ(loaded().uiScale, 1.25f) << name;
    }
    base.deleteRecursively();
}

#if JUCE_WINDOWS
TEST_F(SettingsFile, WithoutTheVariableTheRoamingApplicationDataFolderIsUsed)
{
    // The shell's roaming application-data folder, asked for here through the newer known-folder
    // call: a wrong folder (the local or the common one) in the settings code shows.
    PWSTR path = nullptr;
    // With KF_FLAG_DONT_VERIFY the path is returned without a check that the folder exists.
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &path), S_OK);
    const juce::File roaming{juce::String(path)};
    // The caller has to free the path, which is done only after it has been copied into the File.
    CoTaskMemFree(path);

    // This is the user's real folder: what the test creates there, it removes again.
    const auto company = roaming.getChildFile("Morv");
    const auto expected = company.getChildFile("Vesk");
    // Notes the topmost folder that is missing, and must do so before getDataDirectory creates it.
    // If neither exists, that is the outer one; if only the inner one is missing, the inner one;
    // if both exist, an empty File, and nothing is deleted at the end.
    const auto created = !company.exists() ? company : !expected.exists() ? expected : juce::File();
    // An empty value counts as not set.
    setEnvironmentVariable("VESK_DATA_DIR", "");

    EXPECT_EQ(getDataDirectory().getFullPathName(), expected.getFullPathName());
    EXPECT_TRUE(expected.isDirectory());

    if (created != juce::File())
        created.deleteRecursively();
}
#else
TEST_F(SettingsFile, WithoutTheVariableTheUsersApplicationDataFolderIsUsed)
{
    // On Linux that is the framework's per-user config folder, ~/.config.
    const auto home = juce::File::createTempFile("vesk-home");
    home.createDirectory();
    const auto oldHome = PlatformFolders::environmentVariable("HOME");
    // Points the home folder at a temporary one before anything is looked up, so the user's real
    // configuration is left alone.
    setEnvironmentVariable("HOME", home.getFullPathName());
    setEnvironmentVariable("VESK_DATA_DIR", "");

    EXPECT_EQ(getDataDirectory().getFullPathName(), home.getChildFile(".config/Morv/Vesk").getFullPathName());
    EXPECT_TRUE(home.getChildFile(".config/Morv/Vesk").isDirectory());

    // The fixture restores only VESK_DATA_DIR, so HOME has to be put back here, or later tests
    // would run with a deleted home folder.
    setEnvironmentVariable("HOME", oldHome);
    home.deleteRecursively();
}
#endif

TEST_F(SettingsFile, AnUnwritableFolderFailsSilentlyAndKeepsTheValuesInMemory)
{
    // No folder can be created beneath a plain file, whatever rights the user has, which makes
    // this more dependable than taking away write permission.
    const auto blocker = juce::File::createTempFile("vesk-blocker");
    blocker.replaceWithText("a file where the folder should be");
    useFolder(blocker.getChildFile("settings"));
    auto p = loaded();
    p.uiScale = 1.5f;
    // Nothing is reported to the caller, and the value set above has to survive the failed write.
    p.save();
    EXPECT_FLOAT_EQ(p.uiScale, 1.5f);
    EXPECT_FALSE(blocker.getChildFile("settings/settings.xml").exists());
    blocker.deleteFile();
}

TEST_F(SettingsFile, DamagedTextOrSomethingThatIsNotASmallFileGivesTheDefaultsAtOnce)
{
    // Each text carries a scale of 1.5 and tooltips off, the opposite of the defaults, so any use
    // of a damaged file would show. The zero byte needs the explicit length: 46 characters of XML
    // and the zero make 47, and without it the string would end before the zero. The last text is
    // well-formed, since spaces may follow the root, and is refused for its size of 70,046 bytes.
    const std::pair<const char*, std::string> texts[] = {
        {"0xff in the scale", "<VESKSETTINGS uiScale=\"1.5\xff\" showTooltips=\"0\"/>"},
        {"a lone lead byte at the end", "<VESKSETTINGS uiScale=\"1.5\" showTooltips=\"0\"/>\xc3"},
        {"a zero byte", std::string("<VESKSETTINGS uiScale=\"1.5\" showTooltips=\"0\"/>\0", 47)},
        {"larger than 64 KB", "<VESKSETTINGS uiScale=\"1.5\" showTooltips=\"0\"/>" + std::string(70000, ' ')},
    };
    for (const auto& [what, text] : texts)
    {
        folder.createDirectory();
        // Writes the bytes as they are; going through juce::String could alter the invalid ones.
        settingsFile().replaceWithData(text.data(), text.size());
        auto p = loaded();
        EXPECT_FLOAT_EQ(p.uiScale, 1.0f) << what;
        EXPECT_TRUE(p.showTooltips) << what;
    }

    // A link to an endless device, a pipe nobody writes to (POSIX), a folder: nothing is read.
#if !JUCE_WINDOWS
    settingsFile().deleteFile();
    // The device never reports an end, so reading it to the end would not finish.
    ASSERT_TRUE(juce::File("/dev/zero").createSymbolicLink(settingsFile(), true));
    EXPECT_FLOAT_EQ(loaded().uiScale, 1.0f) << "a link to /dev/zero";
    // mkfifo fails if the name is already taken, so the link has to go first.
    settingsFile().deleteFile();
    // Opening a pipe for reading normally waits for a writer, and here none comes, so a load that
    // simply opened it would hang the test.
    ASSERT_EQ(mkfifo(settingsFile().getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FLOAT_EQ(loaded().uiScale, 1.0f) << "a pipe";
#endif
    settingsFile().deleteFile();
    ASSERT_TRUE(settingsFile().createDirectory());
    EXPECT_FLOAT_EQ(loaded().uiScale, 1.0f) << "a folder";
    // Frees the name again, so that a regular file can take its place below.
    settingsFile().deleteRecursively();

    // The three bytes of the UTF-8 mark come before the root element and have to be skipped, not
    // treated as invalid text.
    const std::string marked = "\xef\xbb\xbf<VESKSETTINGS uiScale=\"1.25\" showTooltips=\"0\"/>";
    settingsFile().replaceWithData(marked.data(), marked.size());
    EXPECT_FLOAT_EQ(loaded().uiScale, 1.25f) << "a byte-order mark is no damage";
}

TEST_F(SettingsFile, HostileFilesGiveTheDefaultsAtOnceAndOddOnesAreRead)
{
    const auto repeat = [](const std::string& s, int n)
    {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += s;
        return r;
    };
    // The names all differ, a0 to a4999, so the text is not refused for a duplicate. It comes to
    // about 49,000 characters, below the 64 KB limit, so its size is not the reason either.
    std::string manyAttributes;
    for (int i = 0; i < 5000; ++i)
        manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    const struct
    {
        const char* what;
        std::string text;
        // In the refused cases the file says 1.5, so 1.0 can only be the default. The duplicate
        // attribute yields neither of its two values. An infinite scale is a number and is clamped
        // to 2.0.
        float scale;
    } cases[] = {
        {"a processing instruction followed by text", R"(<VESKSETTINGS uiScale="1.5"><?x?>a</VESKSETTINGS>)",
         1.0f},
        {"10,000 levels of nesting",
         "<VESKSETTINGS uiScale=\"1.5\">" + repeat("<a>", 10000) + repeat("</a>", 10000) + "</VESKSETTINGS>",
         1.0f},
        {"5,000 attributes", "<VESKSETTINGS uiScale=\"1.5\"" + manyAttributes + "/>", 1.0f},
        {"a DOCTYPE", R"(<!DOCTYPE x><VESKSETTINGS uiScale="1.5"/>)", 1.0f},
        {"a duplicate attribute", R"(<VESKSETTINGS uiScale="1.5" uiScale="0.75"/>)", 1.0f},
        {"text", R"(<VESKSETTINGS uiScale="1.5">big</VESKSETTINGS>)", 1.0f},
        {"the file as it is saved",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VESKSETTINGS uiScale=\"1.5\" "
         "showTooltips=\"0\"/>\r\n",
         1.5f},
        {"a comment and an entity", R"(<!-- mine --><VESKSETTINGS note="a &amp; b" uiScale="1.75"/>)", 1.75f},
        {"a child element", R"(<VESKSETTINGS uiScale="1.25"><EXTRA/></VESKSETTINGS>)", 1.25f},
        {"an infinite scale", R"(<VESKSETTINGS uiScale="inf"/>)", 2.0f},
    };
    for (const auto& c : cases)
    {
        writeSettings(juce::String(c.text));
        EXPECT_FLOAT_EQ(loaded().uiScale, c.scale) << c.what;
    }
}
