// tools/install.sh into a fresh home folder, then a host scanning its usual places finds VESK.
#include "HostProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// A home folder that lives as long as the object. createTempFile only picks an unused name, so the
// constructor has to create the folder. Copying is deleted because each copy would remove the same
// folder again.
struct FreshHome
{
    FreshHome() { folder.createDirectory(); }
    ~FreshHome() { folder.deleteRecursively(); }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;
    juce::String environment() const { return "HOME=" + folder.getFullPathName(); }
    juce::File folder = juce::File::createTempFile("vesk-home");
};

// False also when either file cannot be read, so two missing files do not count as equal.
bool sameContent(const juce::File& a, const juce::File& b)
{
    juce::MemoryBlock x, y;
    return a.loadFileAsData(x) && b.loadFileAsData(y) && x == y;
}
} // namespace

TEST(Install, PutsThePlugInWhereHostsScanAndTheProgramInTheMenu)
{
    const FreshHome home;
    // XDG_DATA_HOME is set here too, because a value inherited from the caller could send the menu
    // entry outside this home.
    const auto install = runProgram({VESK_INSTALL_SCRIPT, "--no-build", VESK_BUILD_DIR},
                                    {home.environment(), "XDG_DATA_HOME="});
    ASSERT_EQ(install.exitCode, 0) << install.output;

    const auto built = juce::File(VESK_VST3_BUNDLE).getChildFile("Contents/x86_64-linux/VESK.so");
    const auto bundle = home.folder.getChildFile(".vst3/VESK.vst3");
    EXPECT_TRUE(sameContent(bundle.getChildFile("Contents/x86_64-linux/VESK.so"), built));
    EXPECT_FALSE(home.folder.getChildFile(".vst3/VESK.vst3.new").exists());

    const auto program = home.folder.getChildFile(".local/bin/VESK");
    // Comparing bytes says nothing about permissions, so the right to execute is checked on its
    // own.
    EXPECT_EQ(access(program.getFullPathName().toRawUTF8(), X_OK), 0);
    EXPECT_TRUE(sameContent(program, juce::File(VESK_STANDALONE)));

    const auto desktop =
        home.folder.getChildFile(".local/share/applications/vesk.desktop").loadFileAsString();
    const auto lines = juce::StringArray::fromLines(desktop);
    EXPECT_EQ(lines[0], "[Desktop Entry]");
    EXPECT_TRUE(lines.contains("Type=Application"));
    EXPECT_TRUE(lines.contains("Name=VESK"));
    EXPECT_TRUE(lines.contains("Exec=" + program.getFullPathName()));

    // What a DAW does on its next scan: look through the standard VST3 folders of this user.
    const auto scan = runHost({"scan"}, {home.environment()});
    ASSERT_EQ(scan.exitCode, 0) << scan.output;
    const auto* found = scan.json["plugins"].getArray();
    ASSERT_NE(found, nullptr);
    // Counted to the end instead of stopping at the first hit, so a bundle listed twice fails.
    // Plug-ins from other scanned folders are passed over by comparing paths.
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
