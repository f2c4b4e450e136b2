// VESK.lv2 in jalv.gtk3, on a private X server and a JACK server with the dummy driver, both
// started here: the editor embedded in jalv's window, and jalv's own generic controls given the
// parameters' real values.
#include "ChildGroup.h"
#include "Lv2Programs.h"
#include "VirtualDisplay.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

using namespace vesk::test;

namespace
{
// Window lines of the X server's tree whose size is `size` ("960x640").
int windowsOfSize(const std::string& display, const juce::String& size)
{
    const auto tree = runCommand({"xwininfo", "-root", "-tree"}, {"DISPLAY=" + juce::String(display)});
    int n = 0;
    for (const auto& line : juce::StringArray::fromLines(tree.output))
        n += line.contains(" " + size + "+") ? 1 : 0;
    return n;
}

// What jalv needs around it; the servers end with this object.
class JalvServers
{
public:
    JalvServers()
        : display(temp.file("xvfb.log")), server("vesk-lv2-ui-" + std::to_string(getpid())),
          jackd({"jackd", "-n", server, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256"},
                {"JACK_NO_AUDIO_RESERVATION=1"}, temp.file("jackd.log"))
    {
        temp.file("home").createDirectory();
    }

    ~JalvServers()
    {
        jackd.stop();
        for (const auto& f :
             juce::File("/dev/shm")
                 .findChildFiles(juce::File::findFiles, false, "jack_sem.*_" + juce::String(server) + "_*"))
            f.deleteFile();
    }

    // Both servers up, or why not.
    juce::String problem()
    {
        if (!display.isRunning())
            return "no X server";
        if (!jackd.started())
            return "no JACK server";
        // JACK names a client's socket after the client alone, whatever its server: two clients of
        // one name on two servers at once take each other's, so every client here has a name of
        // this process's own.
        const auto up = runCommand({"jack_wait", "-s", server, "-n", server + "-wait", "-w", "-t", "15"});
        return up.exitCode == 0 ? juce::String() : up.output + temp.file("jackd.log").loadFileAsString();
    }

    // jalv.gtk3 with these arguments; its standard output line by line, so that its log can be
    // read while it runs.
    std::unique_ptr<ChildGroup> jalv(const std::vector<std::string>& args) const
    {
        std::vector<std::string> command{"stdbuf", "-oL", "jalv.gtk3"};
        command.insert(command.end(), {"--jack-name", server + "-jalv"});
        command.insert(command.end(), args.begin(), args.end());
        command.push_back(VESK_LV2_URI);
        return std::make_unique<ChildGroup>(
            command,
            std::vector<std::string>{"DISPLAY=" + display.getName(), "JACK_DEFAULT_SERVER=" + server,
                                     "JACK_NO_START_SERVER=1", lv2Path().toStdString(),
                                     "HOME=" + temp.path("home").toStdString()},
            log());
    }

    juce::File log() const { return temp.file("jalv.log"); }
    const std::string& displayName() const { return display.getName(); }

private:
    TempFolder temp;
    VirtualDisplay display;
    std::string server;
    ChildGroup jackd;
};

// The values the plug-in sent to jalv's UI as its dump shows them ("## Plugin => UI", then a
// patch:Set in Turtle), the last one of each parameter, by parameter ID.
std::map<juce::String, float> valuesToTheUi(const juce::String& log)
{
    std::map<juce::String, float> values;
    const juce::String marker = "## Plugin => UI", prefix = juce::String(VESK_LV2_URI) + ":";
    for (int at = log.indexOf(marker); at >= 0; at = log.indexOf(at + 1, marker))
    {
        const int body = log.indexOf(at + marker.length(), "##") + 2; // after the header line
        const int next = log.indexOf(body, "##");
        const auto message = log.substring(body, next < 0 ? log.length() : next);
        const auto property = message.fromFirstOccurrenceOf("patch:property <" + prefix, false, false)
                                  .upToFirstOccurrenceOf(">", false, false);
        const auto value = message.fromFirstOccurrenceOf("patch:value \"", false, false)
                               .upToFirstOccurrenceOf("\"", false, false);
        if (message.contains("patch:Set") && property.isNotEmpty() && value.isNotEmpty())
            values[property] = value.getFloatValue();
    }
    return values;
}
} // namespace

TEST(Lv2Ui, OpensEmbeddedInJalvAtTheEditorsSizeAndClosesWithoutAssertions)
{
    JalvServers servers;
    ASSERT_EQ(servers.problem(), "");
    const auto jalv = servers.jalv({});
    ASSERT_TRUE(jalv->started());
    const auto log = servers.log();

    // The host's window holds the editor, 960 by 640 at the default scale.
    const bool shown =
        waitFor([&] { return jalv->exited() || windowsOfSize(servers.displayName(), "960x640") > 0; }, 30.0);
    EXPECT_TRUE(shown && !jalv->exited()) << log.loadFileAsString();
    EXPECT_TRUE(log.loadFileAsString().contains(juce::String("UI:           ") + VESK_LV2_URI + ":UI"))
        << log.loadFileAsString();

    // Closed as a user quits the host: the UI and the plug-in go, the process ends.
    EXPECT_TRUE(jalv->interrupt(20.0)) << log.loadFileAsString();
    EXPECT_EQ(assertionLines(log.loadFileAsString()), juce::StringArray()) << log.loadFileAsString();
}

// jalv's generic controls (-g) show what the plug-in sends them: every parameter's value, the
// defaults as the parameter table gives them and a value set at the start (-c) as set. Before,
// they read 0 until a value changed.
TEST(Lv2Ui, JalvsGenericControlsAreGivenTheParametersRealValues)
{
    JalvServers servers;
    ASSERT_EQ(servers.problem(), "");
    const auto jalv = servers.jalv({"-g", "-d", "-c", "vesk_timems=333"});
    ASSERT_TRUE(jalv->started());
    const auto log = servers.log();

    std::map<juce::String, float> expected;
    for (const auto& row : vesk::engine::parameterTable())
        expected[row.id] = row.defaultValue;
    expected["timems"] = 333.0f;
    waitFor([&] { return jalv->exited() || valuesToTheUi(log.loadFileAsString()).size() == expected.size(); },
            30.0);
    EXPECT_EQ(valuesToTheUi(log.loadFileAsString()), expected) << log.loadFileAsString();

    EXPECT_TRUE(jalv->interrupt(20.0)) << log.loadFileAsString();
    EXPECT_EQ(assertionLines(log.loadFileAsString()), juce::StringArray()) << log.loadFileAsString();
}
