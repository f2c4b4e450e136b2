// The editor as an LV2 host shows it: jalv.gtk3 embeds the plug-in's X11 UI in its own window, on
// a private X server and a JACK server with the dummy driver, both started here.
#include "ChildGroup.h"
#include "Lv2Programs.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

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
} // namespace

TEST(Lv2Ui, OpensEmbeddedInJalvAtTheEditorsSizeAndClosesWithoutAssertions)
{
    const TempFolder temp;
    ASSERT_TRUE(temp.file("home").createDirectory());
    const VirtualDisplay display(temp.file("xvfb.log"));
    ASSERT_TRUE(display.isRunning());

    const auto server = "vesk-lv2-ui-" + std::to_string(getpid());
    ChildGroup jackd({"jackd", "-n", server, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256"},
                     {"JACK_NO_AUDIO_RESERVATION=1"}, temp.file("jackd.log"));
    ASSERT_TRUE(jackd.started());
    const auto up = runCommand({"jack_wait", "-s", server, "-w", "-t", "15"});
    ASSERT_EQ(up.exitCode, 0) << up.output << temp.file("jackd.log").loadFileAsString();

    const auto log = temp.file("jalv.log");
    ChildGroup jalv({"jalv.gtk3", VESK_LV2_URI},
                    {"DISPLAY=" + display.getName(), "JACK_DEFAULT_SERVER=" + server,
                     "JACK_NO_START_SERVER=1", lv2Path().toStdString(),
                     "HOME=" + temp.path("home").toStdString()},
                    log);
    ASSERT_TRUE(jalv.started());

    // The host's window holds the editor, 960 by 640 at the default scale.
    const bool shown =
        waitFor([&] { return jalv.exited() || windowsOfSize(display.getName(), "960x640") > 0; }, 30.0);
    EXPECT_TRUE(shown && !jalv.exited()) << log.loadFileAsString();
    EXPECT_TRUE(log.loadFileAsString().contains(juce::String("UI:           ") + VESK_LV2_URI + ":UI"))
        << log.loadFileAsString();

    // Closed as a user quits the host: the UI and the plug-in go, the process ends.
    EXPECT_TRUE(jalv.interrupt(20.0)) << log.loadFileAsString();
    EXPECT_EQ(assertionLines(log.loadFileAsString()), juce::StringArray()) << log.loadFileAsString();
    jalv.stop();
    jackd.stop();
    for (const auto& f :
         juce::File("/dev/shm")
             .findChildFiles(juce::File::findFiles, false, "jack_sem.*_" + juce::String(server) + "_*"))
        f.deleteFile();
}
