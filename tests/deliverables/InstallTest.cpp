// tools/install.sh into a fresh home folder, then a host scanning its usual places finds VESK; and
// tools/install.sh --uninstall takes away exactly that, leaving the user's own files.
#include "HostProcess.h"

#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

namespace
{
// A temporary home that lasts as long as the object: the constructor creates the folder and the
// destructor deletes it with everything in it. Copying is deleted because the first copy to go
// would remove the folder while the other still used it.
struct FreshHome
{
    FreshHome() { folder.createDirectory(); }
    ~FreshHome() { folder.deleteRecursively(); }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;
    juce::String environment() const { return "HOME=" + folder.getFullPathName(); }
    // createTempFile only picks an unused name, which is why the constructor makes the folder.
    // Members are initialised before the constructor's body runs, so the path is set by then
    // although it is declared last.
    juce::File folder = juce::File::createTempFile("vesk-home");
};

// False when either file cannot be read, so a missing copy fails the check rather than comparing
// as two empty blocks.
bool sameContent(const juce::File& a, const juce::File& b)
{
    juce::MemoryBlock x, y;
    return a.loadFileAsData(x) && b.loadFileAsData(y) && x == y;
}

// The width a PNG file's header states, or -1 when it is no PNG.
int pngWidth(const juce::File& file)
{
    juce::MemoryBlock data;
    // 24 bytes hold the 8-byte signature, the first chunk's length and type (4 each), then width
    // and height (4 each), so reading up to b[19] stays in range.
    if (!file.loadFileAsData(data) || data.getSize() < 24)
        return -1;
    // Unsigned bytes matter: the 128 pixel icon has 128 as its last width byte, which a signed
    // char would turn into -128.
    const auto* b = static_cast<const juce::uint8*>(data.getData());
    if (std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0)
        return -1;
    // PNG stores numbers with the highest byte first. A width of 512 is the bytes 0, 0, 2, 0, and
    // 2 << 8 gives 512.
    return (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
}

// Every file and folder under `folder`, as paths relative to it, sorted.
juce::StringArray everythingIn(const juce::File& folder)
{
    juce::StringArray paths;
    // Hidden entries are included, as the flag that skips them is not set; without them .vst3,
    // .config and the like would be missed. Folders are listed too, so an empty one left behind
    // shows up.
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFilesAndDirectories))
        paths.add(entry.getFile().getRelativePathFrom(folder));
    // A directory is walked in no fixed order, so two listings can only be compared once sorted.
    paths.sort(false);
    return paths;
}
} // namespace

TEST(Install, PutsThePlugInWhereHostsScanAndTheProgramInTheMenu)
{
    const FreshHome home;
    const auto install = runProgram({VESK_INSTALL_SCRIPT, "--no-build", VESK_BUILD_DIR},
                                    {home.environment(), "XDG_DATA_HOME="});
    ASSERT_EQ(install.exitCode, 0) << install.output;

    const auto built = juce::File(VESK_VST3_BUNDLE).getChildFile("Contents/x86_64-linux/VESK.so");
    const auto bundle = home.folder.getChildFile(".vst3/VESK.vst3");
    EXPECT_TRUE(sameContent(bundle.getChildFile("Contents/x86_64-linux/VESK.so"), built));
    EXPECT_FALSE(home.folder.getChildFile(".vst3/VESK.vst3.new").exists());

    const auto program = home.folder.getChildFile(".local/bin/VESK");
    // access returns 0 when this user may run the file; equal content alone would not show that
    // the execute permission was set.
    EXPECT_EQ(access(program.getFullPathName().toRawUTF8(), X_OK), 0);
    EXPECT_TRUE(sameContent(program, juce::File(VESK_STANDALONE)));

    const auto desktop =
        home.folder.getChildFile(".local/share/applications/vesk.desktop").loadFileAsString();
    const auto lines = juce::StringArray::fromLines(desktop);
    // Indexing a StringArray out of range gives an empty string, so a missing desktop file fails
    // here without a crash.
    EXPECT_EQ(lines[0], "[Desktop Entry]");
    EXPECT_TRUE(lines.contains("Type=Application"));
    EXPECT_TRUE(lines.contains("Name=VESK"));
    EXPECT_TRUE(lines.contains("Exec=" + program.getFullPathName()));

    // What a DAW does on its next scan: look through the standard VST3 folders of this user.
    const auto scan = runHost({"scan"}, {home.environment()});
    ASSERT_EQ(scan.exitCode, 0) << scan.output;
    const auto* found = scan.json["plugins"].getArray();
    // getArray returns null when the JSON holds no list, and the loop below dereferences it.
    ASSERT_NE(found, nullptr);
    // Only entries whose file is the installed bundle are counted, so other plug-ins on the
    // machine do no harm, while VESK listed twice fails.
    int matches = 0;
    for (const auto& plugin : *found)
        if (juce::File(plugin["file"].toString()) == bundle)
        {
            ++matches;
            EXPECT_EQ(plugin["name"].toString(), "VESK");
            EXPECT_EQ(plugin["vendor"].toString(), "Morv");
        }
    EXPECT_EQ(matches, 1) << scan.output;
}

TEST(Install, UninstallTakesAwayWhatTheInstallBroughtAndNothingOfTheUsers)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> usersFiles; // relative path, content
    };
    // The first case shows that folders the install created go away again. The second puts other
    // files into folders the install also uses, such as .vst3, .local/bin and the icon folders, so
    // removing a shared folder whole would be noticed.
    const Case cases[] = {
        {"an empty home folder", {}},
        {"a home with presets, settings and other plug-ins",
         {{".config/Morv/Vesk/settings.xml", "<VESKSETTINGS uiScale=\"0.75\" showTooltips=\"0\"/>"},
          {".config/Morv/Vesk/Presets/Slapback.xml", "<VESK/>"},
          {".config/VESK.settings", "<PROPERTIES/>"},
          {".vst3/Other.vst3/Contents/x86_64-linux/Other.so", "x"},
          {".lv2/other.lv2/manifest.ttl", "x"},
          {".local/bin/other-tool", "x"},
          {".local/share/applications/other.desktop", "x"},
          {".local/share/icons/hicolor/48x48/apps/other.png", "x"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FreshHome home;
        for (const auto& [path, content] : c.usersFiles)
        {
            const auto file = home.folder.getChildFile(path);
            ASSERT_TRUE(file.getParentDirectory().createDirectory());
            ASSERT_TRUE(file.replaceWithText(content));
        }
        // Taken after the user's files are written and before the install, so it is exactly the
        // state the uninstall has to restore.
        const auto before = everythingIn(home.folder);

        const auto install = runProgram({VESK_INSTALL_SCRIPT, "--no-build", VESK_BUILD_DIR},
                                        {home.environment(), "XDG_DATA_HOME="});
        ASSERT_EQ(install.exitCode, 0) << install.output;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        {
            const auto icon = home.folder.getChildFile(".local/share/icons/hicolor/" + juce::String(size) +
                                                       "x" + juce::String(size) + "/apps/vesk.png");
            // Size 48, for example, is looked for in 48x48/apps/vesk.png and its header has to say
            // 48. A missing or broken file gives -1 and fails as well.
            EXPECT_EQ(pngWidth(icon), size) << icon.getFullPathName();
        }
        EXPECT_TRUE(juce::StringArray::fromLines(
                        home.folder.getChildFile(".local/share/applications/vesk.desktop").loadFileAsString())
                        .contains("Icon=vesk"));

        const auto uninstall =
            runProgram({VESK_INSTALL_SCRIPT, "--uninstall"}, {home.environment(), "XDG_DATA_HOME="});
        ASSERT_EQ(uninstall.exitCode, 0) << uninstall.output;
        // Comparing the full listings catches both directions: something of the install left over,
        // and something of the user's taken away.
        EXPECT_EQ(everythingIn(home.folder).joinIntoString("\n"), before.joinIntoString("\n"));
        // The listing holds only paths, so the contents are checked separately to catch a file
        // that was rewritten in place.
        for (const auto& [path, content] : c.usersFiles)
            EXPECT_EQ(home.folder.getChildFile(path).loadFileAsString(), content) << path;

        // A second uninstall finds nothing to do and says so.
        const auto again =
            runProgram({VESK_INSTALL_SCRIPT, "--uninstall"}, {home.environment(), "XDG_DATA_HOME="});
        // Uninstalling with nothing installed counts as success, so the command can be repeated.
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_TRUE(again.output.contains("was not installed")) << again.output;
    }
}
