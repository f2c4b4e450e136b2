// The user's presets on disk: saving, renaming, removing and the question before a preset is
// replaced, files added by hand, and files that are not presets.
#include "engine/PresetFile.h"
#include "settings/DataDirectory.h"
#include "settings/PresetFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

using namespace vesk::engine;
using vesk::settings::PresetFolder;

namespace
{
// juce::String takes a plain char pointer as ASCII, so text with accents has to be marked as UTF-8
// explicitly.
juce::String utf8(const char* text)
{
    return juce::String(juce::CharPointer_UTF8(text));
}

// Each test gets a folder path of its own, so tests do not see each other's presets.
// createTempFile only picks an unused name and creates nothing; the folder comes into being with
// the first save or when a test makes it.
class UserPresets : public testing::Test
{
protected:
    UserPresets() : root(juce::File::createTempFile("vesk-presets")), folder(root) {}
    ~UserPresets() override { root.deleteRecursively(); }

    // Index 4 is feedback, as the check of the hand-written preset further down confirms. Sounds
    // that differ in this one value are enough to tell which save a file came from.
    ParameterValues sound(float feedback)
    {
        auto values = SoundValues::defaults();
        values[4] = feedback;
        return values;
    }

    // Puts the arguments in another order than PresetFolder::save, with the sub-folder last, so
    // most calls can leave it out; empty means the root. The document is dereferenced directly, so
    // the name and sound must give a valid one.
    PresetFolder::Outcome save(const juce::String& name, float feedback, bool replace = false,
                               const juce::String& in = {})
    {
        return folder.save(in, name, *PresetFile::document(name, sound(feedback)), replace);
    }

    // Empty in two cases: the folder does not hand out the file, or the document is not a preset.
    // The path is relative to the root, with a slash before a file in a sub-folder.
    std::optional<Preset> load(const juce::String& file)
    {
        const auto document = folder.read(file);
        return document != nullptr ? PresetFile::preset(*document, file) : std::nullopt;
    }

    // Scans the disk anew on each call, so a change made by hand shows at once. Entries come out
    // as "Mine", "Dub: Other" or "Huge (unreadable)", in the order of the scan, which the tests
    // compare as well.
    juce::StringArray names()
    {
        juce::StringArray list;
        for (const auto& entry : folder.scan())
            list.add((entry.folder.isEmpty() ? "" : entry.folder + ": ") + entry.name +
                     (entry.readable ? "" : " (unreadable)"));
        return list;
    }

    // Has to stay above folder: members are initialised in the order of declaration, and folder is
    // built from root.
    juce::File root;
    PresetFolder folder;
};
} // namespace

TEST_F(UserPresets, SaveSaveAsRenameAndDeleteKeepOneSmallFilePerPresetAndAskBeforeReplacing)
{
    ASSERT_EQ(save("Mine", 61).kind, PresetFolder::Outcome::done);
    EXPECT_TRUE(root.getChildFile("Mine.vesk").existsAsFile());
    EXPECT_LT(root.getChildFile("Mine.vesk").getSize(), 1500);
    auto mine = load("Mine.vesk");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->name, "Mine");
    EXPECT_EQ(mine->source, Preset::Source::user);
    EXPECT_FALSE(SoundValues::differ(mine->values, sound(61)));

    // Save as another name in a sub-folder; the same name again asks first and changes nothing.
    ASSERT_EQ(save("Other", 30, false, "Dub").kind, PresetFolder::Outcome::done);
    // Names clash without regard to case, also on a file system that would keep mine.vesk and
    // Mine.vesk apart. The outcome gives the file already there, so the caller can ask about the
    // right one.
    const auto clash = save("mine", 99);
    EXPECT_EQ(clash.kind, PresetFolder::Outcome::exists);
    EXPECT_EQ(clash.file, "Mine.vesk");
    EXPECT_FALSE(SoundValues::differ(load("Mine.vesk")->values, sound(61)));
    ASSERT_EQ(save("Mine", 99, true).kind, PresetFolder::Outcome::done);
    EXPECT_FALSE(SoundValues::differ(load("Mine.vesk")->values, sound(99)));
    EXPECT_EQ(names(), (juce::StringArray{"Mine", "Dub: Other"}));
    EXPECT_EQ(folder.folders(), juce::StringArray{"Dub"});

    // Rename: the name and the file follow; onto another preset's name only when asked.
    auto renamed = folder.rename("Mine.vesk",
                                 utf8("Mes \xc3\xa9"
                                      "chos"),
                                 false);
    ASSERT_EQ(renamed.kind, PresetFolder::Outcome::done) << renamed.error;
    EXPECT_EQ(renamed.file, utf8("Mes \xc3\xa9"
                                 "chos.vesk"));
    EXPECT_FALSE(root.getChildFile("Mine.vesk").exists());
    EXPECT_EQ(load(renamed.file)->name, utf8("Mes \xc3\xa9"
                                             "chos"));
    // The new name matches the preset's own file when case is ignored, and that must not count as
    // a clash with another preset.
    EXPECT_EQ(folder.rename("Dub/Other.vesk", "other", false).kind, PresetFolder::Outcome::done)
        << "only the case changes";
    EXPECT_EQ(names(), (juce::StringArray{utf8("Mes \xc3\xa9"
                                               "chos"),
                                          "Dub: other"}));
    EXPECT_EQ(folder.rename(renamed.file, "OTHER", false).kind, PresetFolder::Outcome::done)
        << "another folder: no clash";
    ASSERT_EQ(save("Third", 10, false, "Dub").kind, PresetFolder::Outcome::done);
    EXPECT_EQ(folder.rename("Dub/Third.vesk", "Other", false).kind, PresetFolder::Outcome::exists);
    // Third takes the place of the file that rename had called other. The name shown is the new
    // spelling, "Other", while the file may keep the old one, hence the comparison without regard
    // to case. The check after it makes sure the path returned really exists, which matters where
    // case counts.
    const auto replacing = folder.rename("Dub/Third.vesk", "Other", true);
    EXPECT_EQ(replacing.kind, PresetFolder::Outcome::done);
    EXPECT_TRUE(replacing.file.equalsIgnoreCase("Dub/other.vesk")) << "the file replaced: " << replacing.file;
    EXPECT_TRUE(root.getChildFile(replacing.file).existsAsFile());
    // Three presets have become two: the replaced one is gone and the renamed one is not left
    // behind under its old name.
    EXPECT_EQ(names(), (juce::StringArray{"OTHER", "Dub: Other"}));
    const auto other = load(replacing.file);
    ASSERT_TRUE(other);
    EXPECT_FALSE(SoundValues::differ(other->values, sound(10)));

    EXPECT_EQ(folder.remove("OTHER.vesk").kind, PresetFolder::Outcome::done);
    // The file is already gone, and removing it again is reported as a failure and not passed
    // over.
    EXPECT_EQ(folder.remove("OTHER.vesk").kind, PresetFolder::Outcome::failed);
    EXPECT_EQ(names(), juce::StringArray{"Dub: Other"});

    // Nothing of the writes stays behind: no temporary files.
    EXPECT_EQ(root.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).size(),
              1);
    // Names that begin with a dot are looked for separately, since that is a common form for
    // temporary files.
    EXPECT_EQ(root.findChildFiles(juce::File::findFiles, true, ".*", juce::File::FollowSymlinks::no).size(),
              0);
}

TEST_F(UserPresets, FilesFromOutsideShowAsTheyAreAndWhatIsNotAPresetIsUnreadable)
{
    ASSERT_EQ(save("Kept", 50).kind, PresetFolder::Outcome::done);
    // The text of a real preset, used twice below: cut in half as the damaged file, and whole with
    // another name as its mended version.
    const auto good = root.getChildFile("Kept.vesk").loadFileAsString();

    // By hand: a copy under another file name, a preset from a later VESK with more than it knows,
    // one whose name is missing, a truncated one, a huge one, a folder named like a preset, and
    // files of other kinds, which are not listed.
    root.getChildFile("Shared/From a friend.vesk").create();
    root.getChildFile("Shared/From a friend.vesk")
        .replaceWithText(
            R"(<?xml version="1.0"?><VESKPRESET name="Friend's"><PARAM id="feedback" value="72"/>)"
            R"(<PARAM id="later" value="1"/></VESKPRESET>)");
    root.getChildFile("No name.vesk")
        .replaceWithText(R"(<VESKPRESET><PARAM id="mix" value="9"/></VESKPRESET>)");
    // Half of the text has no closing root tag, so it can no longer be parsed.
    root.getChildFile("Truncated.vesk").replaceWithText(good.substring(0, good.length() / 2));
    // 10,485,760 bytes that open a tag and never finish it.
    juce::MemoryBlock huge(10 * 1024 * 1024);
    huge.fillWith('<');
    root.getChildFile("Huge.vesk").replaceWithData(huge.getData(), huge.getSize());
    root.getChildFile("A folder.vesk").createDirectory();
    root.getChildFile("notes.txt").replaceWithText("not a preset");
    root.getChildFile("Other root.vesk").replaceWithText(R"(<VESK><PARAM id="mix" value="9"/></VESK>)");

    // Readable presets go by the name stored in them, so From a friend.vesk shows as "Friend's";
    // unreadable ones go by their file name. The folder named like a preset and notes.txt do not
    // appear at all, not even as unreadable.
    EXPECT_EQ(names(), (juce::StringArray{"Huge (unreadable)", "Kept", "No name", "Other root (unreadable)",
                                          "Truncated (unreadable)", "Shared: Friend's"}));
    for (const char* file : {"Huge.vesk", "Truncated.vesk", "Other root.vesk", "A folder.vesk"})
        EXPECT_FALSE(load(file)) << file;
    const auto unnamed = load("No name.vesk");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, "No name") << "a file without a name is called by its file name";
    EXPECT_FLOAT_EQ(unnamed->values[5], 9);
    const auto friendly = load("Shared/From a friend.vesk");
    ASSERT_TRUE(friendly);
    EXPECT_EQ(friendly->name, "Friend's");
    auto expected = SoundValues::defaults();
    expected[4] = 72;
    EXPECT_FALSE(SoundValues::differ(friendly->values, expected))
        << "what it does not name is at its default";

    // A file changed or removed by hand shows at the next scan.
    root.getChildFile("Truncated.vesk").replaceWithText(good.replace("Kept", "Mended"));
    root.getChildFile("Huge.vesk").deleteFile();
    EXPECT_TRUE(names().contains("Mended"));
    EXPECT_FALSE(names().contains("Huge (unreadable)"));

    // Paths that would lead out of the folder are refused.
    for (const char* path : {"../Kept.vesk", "/etc/passwd", "Shared/../../x.vesk", "a\\b.vesk", "C:x.vesk"})
    {
        EXPECT_EQ(folder.locate(path), juce::File()) << path;
        EXPECT_EQ(folder.read(path), nullptr) << path;
    }

    // A folder in the way of a preset's file, or a file in the way of the folder, is an error.
    root.getChildFile("Clash.vesk").createDirectory();
    const auto blocked = save("Clash", 20, true);
    EXPECT_EQ(blocked.kind, PresetFolder::Outcome::failed);
    EXPECT_TRUE(blocked.error.contains("is a folder")) << blocked.error;
    root.getChildFile("Plain").replaceWithText("x");
    EXPECT_EQ(save("Inside", 20, false, "Plain").kind, PresetFolder::Outcome::failed);
}

// A folder's permissions (POSIX); Windows lets anyone write into a read-only folder.
#if !JUCE_WINDOWS
TEST_F(UserPresets, AFolderThatCannotBeWrittenGivesAnErrorAndChangesNothing)
{
    // Has to come before the permissions change, as it creates the folder and the preset that must
    // survive.
    ASSERT_EQ(save("Before", 50).kind, PresetFolder::Outcome::done);
    const auto before = root.getChildFile("Before.vesk").loadFileAsString();
    ASSERT_EQ(chmod(root.getFullPathName().toRawUTF8(), 0555), 0);
    // Finds out by trying whether the permissions hold for this process: 0555 leaves out the write
    // bit, so if the file can be created anyway, they do not.
    const bool asRoot = root.getChildFile("probe").create().wasOk();
    root.getChildFile("probe").deleteFile();
    // Permissions do not bind the superuser; an immutable folder does.
    bool immutable = false;
    if (asRoot)
        immutable = std::system(("chattr +i '" + root.getFullPathName() + "' 2>/dev/null").toRawUTF8()) == 0;
    if (asRoot && !immutable)
    {
        // Restored before the test is left, so that the fixture can delete the folder.
        chmod(root.getFullPathName().toRawUTF8(), 0755);
        GTEST_SKIP() << "running as the superuser on a file system without immutable folders";
    }

    // All four operations run first and are only judged once the folder can be written again, so a
    // failed check cannot leave it locked when the fixture cleans up.
    const auto failed = save("After", 60);
    const auto replaced = save("Before", 60, true);
    const auto renamed = folder.rename("Before.vesk", "Renamed", false);
    const auto removed = folder.remove("Before.vesk");
    // The immutable flag has to go first, because chmod is refused as long as it is set.
    if (immutable)
        std::system(("chattr -i '" + root.getFullPathName() + "'").toRawUTF8());
    chmod(root.getFullPathName().toRawUTF8(), 0755);

    for (const auto* outcome : {&failed, &replaced, &renamed, &removed})
    {
        EXPECT_EQ(outcome->kind, PresetFolder::Outcome::failed);
        EXPECT_TRUE(outcome->error.isNotEmpty());
    }
    EXPECT_TRUE(failed.error.contains(root.getFullPathName())) << failed.error;
    EXPECT_EQ(names(), juce::StringArray{"Before"});
    // The text is compared whole: the refused replacement must not have emptied or half written
    // the file, nor left a temporary one beside it.
    EXPECT_EQ(root.getChildFile("Before.vesk").loadFileAsString(), before);
    EXPECT_EQ(root.findChildFiles(juce::File::findFiles, true).size(), 1);
}

TEST_F(UserPresets, ALinkToADeviceOrAPipeInAPresetsPlaceIsUnreadableAndNeverBlocks)
{
    // Nothing is saved in this test, so the folder has to be made by hand before links and pipes
    // can be put into it.
    ASSERT_TRUE(root.createDirectory().wasOk());
    // Reading /dev/zero never reaches an end, and opening a pipe that nobody writes to waits for a
    // writer. A scan that opened either like a normal file would hang, so what kind of file it is
    // has to be settled before reading.
    ASSERT_TRUE(juce::File("/dev/zero").createSymbolicLink(root.getChildFile("Endless.vesk"), true));
    ASSERT_EQ(mkfifo(root.getChildFile("Pipe.vesk").getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ(names(), (juce::StringArray{"Endless (unreadable)", "Pipe (unreadable)"}));
    EXPECT_FALSE(load("Endless.vesk"));
    EXPECT_FALSE(load("Pipe.vesk"));
}
#endif

TEST(UserPresetFolder, LiesInPresetsUnderTheDataDirectory)
{
    EXPECT_EQ(PresetFolder::inDataDirectory().getRoot(),
              vesk::settings::getDataDirectory().getChildFile("Presets"));
}
