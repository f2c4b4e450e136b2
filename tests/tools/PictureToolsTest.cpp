// The picture tools run without a display and give the same picture for the same arguments.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
// Returns the exit code of the finished process, or -1 if it could not be started. Standard output
// and error arrive merged in output, which may be null when a test needs the code alone.
int run(const char* binary, const juce::StringArray& args, juce::String* output = nullptr)
{
    juce::StringArray command{binary};
    command.addArray(args);
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return -1;
    // Drain the pipe before waiting: a child that fills it would block on its next write and never
    // reach its exit.
    const auto text = process.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    process.waitForProcessToFinish(120000);
    return static_cast<int>(process.getExitCode());
}

// Gives each test its own folder, made in SetUp and deleted with its contents in TearDown, so
// files from one test cannot satisfy another.
class PictureTools : public testing::Test
{
protected:
    // Supplies an unused temporary name, which is then used for a folder and not for a file.
    juce::TemporaryFile folderName;
    // Initialised from folderName, so it has to stay declared after it.
    juce::File dir = folderName.getFile();
    void SetUp() override { ASSERT_TRUE(dir.createDirectory()); }
    void TearDown() override { dir.deleteRecursively(); }
    juce::String path(const char* name) const { return dir.getChildFile(name).getFullPathName(); }
};
} // namespace

TEST_F(PictureTools, LookSheetRendersEveryWidgetAtTheRequestedScale)
{
    ASSERT_EQ(run(VESK_LOOK_SHEET_BIN, {path("sheet.png")}), 0);
    const auto sheet = juce::ImageFileFormat::loadFrom(juce::File(path("sheet.png")));
    EXPECT_EQ(sheet.getWidth(), 1280);
    EXPECT_EQ(sheet.getHeight(), 860);

    // Scale 2 doubles the pixels and not the layout: 1280 x 2 = 2560.
    ASSERT_EQ(run(VESK_LOOK_SHEET_BIN, {path("sheet2.png"), "2"}), 0);
    EXPECT_EQ(juce::ImageFileFormat::loadFrom(juce::File(path("sheet2.png"))).getWidth(), 2560);
}

TEST_F(PictureTools, SnapshotIsTheEditorAtItsScaleAndRepeatable)
{
    // Sets up a lively picture entirely from arguments, since two runs can only be compared if
    // they are told the same state.
    const juce::StringArray busy{"--set",           "feedback=80", "--set", "pingpong=1", "--peaks",
                                 "0.6,0.5,0.7,0.6", "--onset",     "0:0.8", "--onset",    "30:0.5",
                                 "--ticks",         "44",          "--bpm", "120"};
    auto args = busy;
    // The picture path goes first, and only that entry changes between the two runs.
    args.insert(0, path("a.png"));
    ASSERT_EQ(run(VESK_SNAPSHOT_BIN, args), 0);
    args.set(0, path("b.png"));
    ASSERT_EQ(run(VESK_SNAPSHOT_BIN, args), 0);
    // Compares the files byte for byte, which is stricter than comparing decoded pixels.
    EXPECT_TRUE(juce::File(path("a.png")).hasIdenticalContentTo(juce::File(path("b.png"))));
    EXPECT_EQ(juce::ImageFileFormat::loadFrom(juce::File(path("a.png"))).getWidth(), 960);

    ASSERT_EQ(run(VESK_SNAPSHOT_BIN, {path("big.png"), "--scale", "1.5", "--panel", "settings"}), 0);
    const auto big = juce::ImageFileFormat::loadFrom(juce::File(path("big.png")));
    // 1.5 times the 960 pixels that the unscaled picture above has; the height of 960 likewise
    // stands for 640 unscaled.
    EXPECT_EQ(big.getWidth(), 1440);
    EXPECT_EQ(big.getHeight(), 960);

    juce::String message;
    // A refused argument must give exit code 2 and a message, and must leave no picture behind.
    EXPECT_EQ(run(VESK_SNAPSHOT_BIN, {path("x.png"), "--panel", "mixer"}, &message), 2);
    EXPECT_TRUE(message.contains("unknown panel")) << message;
    EXPECT_FALSE(juce::File(path("x.png")).exists());
}

TEST_F(PictureTools, SnapshotCutsToOnePartOfTheEditorAtItsScale)
{
    struct Case
    {
        const char* area;
        const char* scale;
        // Pixels after scaling: the screen area's 1440 x 351 at 1.5 is 960 x 234 unscaled, and the
        // controls' 1920 x 536 at 2 is 960 x 268.
        int width, height;
    };
    for (const auto& c :
         {Case{"tape", "1", 300, 202}, Case{"filter", "1", 300, 202}, Case{"screen", "1.5", 1440, 351},
          Case{"top", "1", 960, 106}, Case{"controls", "2", 1920, 536}})
    {
        // Every row writes the same part.png; the assertion on the exit code stops the test before
        // an older picture could be measured.
        ASSERT_EQ(run(VESK_SNAPSHOT_BIN, {path("part.png"), "--area", c.area, "--scale", c.scale}), 0)
            << c.area;
        const auto part = juce::ImageFileFormat::loadFrom(juce::File(path("part.png")));
        EXPECT_EQ(part.getWidth(), c.width) << c.area;
        EXPECT_EQ(part.getHeight(), c.height) << c.area;
    }

    // The TAPE section cut out is the same pixels as in the whole editor.
    ASSERT_EQ(run(VESK_SNAPSHOT_BIN, {path("whole.png")}), 0);
    ASSERT_EQ(run(VESK_SNAPSHOT_BIN, {path("tape.png"), "--area", "tape"}), 0);
    const auto whole = juce::ImageFileFormat::loadFrom(juce::File(path("whole.png")));
    const auto tape = juce::ImageFileFormat::loadFrom(juce::File(path("tape.png")));
    // Samples the first pixel, one near the middle and the last of the 300 x 202 cut. The section
    // starts at (24, 414) in the whole editor, so (299, 201) is checked against (323, 615).
    for (const auto& [x, y] : {std::pair{0, 0}, {150, 100}, {299, 201}})
        EXPECT_EQ(tape.getPixelAt(x, y), whole.getPixelAt(24 + x, 414 + y)) << x << "," << y;

    juce::String message;
    EXPECT_EQ(run(VESK_SNAPSHOT_BIN, {path("y.png"), "--area", "knobs"}, &message), 2);
    EXPECT_TRUE(message.contains("unknown area")) << message;
    EXPECT_FALSE(juce::File(path("y.png")).exists());
}
