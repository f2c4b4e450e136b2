// Every tool's command line: --help and -h answer with the usage and touch nothing, an output
// path that looks like an option is refused instead of being created, and a request that fails is
// one line on stderr with exit code 2.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
struct Run
{
    int exitCode;
    juce::String output; // stdout only, or stderr only
};

// Runs `binary` with `args` in `folder`, as a user in a shell there would (with the variable
// assignments of `environment`); `errors` keeps its stderr instead of its stdout.
Run runIn(const juce::File& folder, const char* binary, const juce::StringArray& args, bool errors = false,
          const juce::String& environment = {})
{
    juce::String script = "cd " + folder.getFullPathName().quoted('\'') + " && " + environment + " exec " +
                          juce::String(binary).quoted('\'');
    for (const auto& a : args)
        script << " " << a.quoted('\'');
    if (errors)
        script << " 2>&1 >/dev/null";
    juce::ChildProcess process;
    if (!process.start(juce::StringArray{"/bin/sh", "-c", script}, juce::ChildProcess::wantStdOut))
        return {-1, "could not start"};
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    return {static_cast<int>(process.getExitCode()), output};
}

// An empty refusedOutput leaves the tool out of the refusal test, while the help test still runs
// it.
struct Tool
{
    const char* binary;
    juce::StringArray refusedOutput; // arguments naming an output that starts with "-"
};

const Tool tools[] = {
    {VESK_RENDER_BIN, {"in.wav", "-out.wav"}},
    {VESK_EXAMPLE_BIN, {"-out.wav"}},
    {VESK_LOOK_SHEET_BIN, {"-sheet.png"}},
    {VESK_SNAPSHOT_BIN, {"-editor.png"}},
    {VESK_ART_BIN, {"-images"}},
    {VESK_ICON_BIN, {"-icons"}},
    {VESK_VST3_HOST_BIN, {}},
#ifdef VESK_LV2_HOST_BIN
    {VESK_LV2_HOST_BIN, {"process", "urn:x", "in.wav", "-out.wav"}},
#endif
#ifdef VESK_CLAP_HOST_BIN
    {VESK_CLAP_HOST_BIN, {"process", "x.clap", "in.wav", "-out.wav"}},
#endif
};

// Each test gets a folder of its own, created empty in SetUp, so entries() starts at zero and any
// file or directory a tool puts directly into it is counted.
class ToolCommandLines : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }
    int entries() const { return folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories); }

    juce::File folder = juce::File::createTempFile("vesk-tool-cli");
};
} // namespace

TEST_F(ToolCommandLines, HelpPrintsTheUsageOnStdoutAndWritesNothing)
{
    // All tools share the folder within this test, so something left by one also fails the checks
    // of those after it.
    for (const auto& tool : tools)
        for (const char* flag : {"--help", "-h"})
        {
            const auto run = runIn(folder, tool.binary, {flag});
            EXPECT_EQ(run.exitCode, 0) << tool.binary << " " << flag;
            EXPECT_TRUE(run.output.startsWith("usage:")) << tool.binary << " " << flag << ": " << run.output;
            EXPECT_EQ(entries(), 0) << tool.binary << " " << flag << " wrote into its folder";
        }
}

TEST_F(ToolCommandLines, AnOutputPathThatLooksLikeAnOptionIsRefused)
{
    for (const auto& tool : tools)
    {
        if (tool.refusedOutput.isEmpty())
            continue;
        const auto run = runIn(folder, tool.binary, tool.refusedOutput);
        // The exact code matters: a tool that could not start gives -1 and fails here too,
        // although it also wrote nothing.
        EXPECT_EQ(run.exitCode, 2) << tool.binary;
        EXPECT_EQ(entries(), 0) << tool.binary << " created its output";
    }
}

TEST_F(ToolCommandLines, AFailedRequestIsOneLineOnStderrWithExitCode2)
{
    const struct
    {
        const char* binary;
        const char* name;
        juce::StringArray args;
        const char* environment = "";
    } failures[] = {
        {VESK_RENDER_BIN, "vesk-render", {"missing.wav", "out.wav"}},
#ifdef VESK_LV2_HOST_BIN
        // The LV2 path is the empty folder, so no plug-in has the URI.
        {VESK_LV2_HOST_BIN, "vesk-lv2-host", {"describe", "urn:vesk-test:none"}, "LV2_PATH=."},
#endif
#ifdef VESK_CLAP_HOST_BIN
        {VESK_CLAP_HOST_BIN, "vesk-clap-host", {"describe", "missing.clap"}},
#endif
    };
    for (const auto& f : failures)
    {
        const auto run = runIn(folder, f.binary, f.args, true, f.environment);
        const auto lines = juce::StringArray::fromLines(run.output.trimEnd());
        EXPECT_EQ(run.exitCode, 2) << f.name << " " << f.args.joinIntoString(" ") << ": " << run.output;
        ASSERT_EQ(lines.size(), 1) << f.name << ": " << run.output;
        EXPECT_TRUE(lines[0].startsWith(juce::String(f.name) + ": ")) << lines[0];
        EXPECT_EQ(entries(), 0) << f.name << " wrote into its folder";
    }
}

TEST_F(ToolCommandLines, RendererHelpListsEveryParameterWithItsRange)
{
    const auto help = runIn(folder, VESK_RENDER_BIN, {"--help"}).output;
    // The lines are matched with their column spacing, so a changed range, default or alignment in
    // the help text needs the same change here.
    for (const char* line :
         {"sync      0 or 1 (default 1)", "time      0-11 or 1/32 1/16T",
          "timems    1 to 2000 ms (default 300)", "offset    -50 to 50 % (default 0)",
          "lowcut    20 to 2000 Hz (default 120)", "highcut   1000 to 20000 Hz (default 7000)",
          "width     0 to 100 % (default 100)"})
        EXPECT_TRUE(help.contains(line)) << line << "\n" << help;
}
