// The standalone program's sound card as its user meets it: a first start that finds a JACK server
// opens it, before ALSA's default; a server that goes away while VESK runs shows a line in the
// editor, with a button to the audio settings, and its return clears it; with no device at all the
// line shows from the start. Pictures of each are kept beside the build (screens/).
#include "StandaloneFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace vesk::test;

namespace
{
// The editor's status line and its button, in the editor at window size 100 %, and where the
// editor lies in the program's window: inside its border, below the framework's title bar.
const juce::Rectangle<int> statusLine{210, 150, 540, 36};
const juce::Rectangle<int> settingsButton{608, 156, 136, 24};
constexpr int border = 1, titleBar = 26;

juce::Rectangle<int> onScreen(const ScreenWindow& window, juce::Rectangle<int> inEditor)
{
    return inEditor.translated(window.bounds.getX() + border, window.bounds.getY() + border + titleBar);
}

// The status line's lit lamp: pure accent red, which nothing else in that part of the editor at
// rest shows.
int lampPixels(const juce::Image& screen, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = screen.getPixelAt(x, y);
            n += c.getRed() > 200 && c.getGreen() < 40 && c.getBlue() < 60 ? 1 : 0;
        }
    return n;
}

int run(const std::string& command)
{
    return std::system(command.c_str());
}

// The first two seconds of the click through VESK: the dry click, exactly, then the first echo
// at 1/8 dotted at 150 BPM.
void expectAudioPasses(ClickRecorder& recorder)
{
    ASSERT_TRUE(recorder.connect(recorder.portName(-1).c_str(), "VESK:in_1"));
    ASSERT_TRUE(recorder.connect(recorder.portName(-1).c_str(), "VESK:in_2"));
    ASSERT_TRUE(recorder.connect("VESK:out_1", recorder.portName(0).c_str()));
    ASSERT_TRUE(recorder.connect("VESK:out_2", recorder.portName(1).c_str()));
    const auto click = toneBurst();
    recorder.record(click, 2400, 24000);
    ASSERT_TRUE(waitFor([&] { return recorder.finished(); }, 30.0));
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& x = recorder.channel(ch);
        const auto heard = std::find_if(x.begin(), x.end(), [](float v) { return v != 0.0f; });
        ASSERT_NE(heard, x.end()) << "no sound came back, channel " << ch;
        const auto onset = static_cast<size_t>(heard - x.begin()) - 1;
        ASSERT_LT(onset + 14400 + click.size(), x.size());
        EXPECT_TRUE(std::equal(click.begin() + 1, click.end(), x.begin() + static_cast<long>(onset) + 1))
            << "the dry click, untouched";
        float echo = 0.0f;
        for (size_t i = onset + 14400 - 512; i < onset + 14400 + click.size() + 512; ++i)
            echo = std::max(echo, std::abs(x[i]));
        EXPECT_GT(echo, 0.05f) << "its first echo, channel " << ch;
    }
}
} // namespace

class StandaloneDevice : public StandaloneOnJack
{
protected:
    ScreenWindow window() const { return findWindow(display, "VESK"); }

    // Waits until the program's window shows (or hides) the status line. A line hidden must stay
    // so for longer than the program waits before it tells that audio stopped.
    bool lineShows(bool shown, const juce::String& picture, double seconds = 15.0)
    {
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        juce::Image last;
        const bool reached = waitFor(
            [&]
            {
                const auto w = window();
                if (!w.found)
                    return false;
                last = grabScreen(display);
                return (lampPixels(last, onScreen(w, statusLine)) > 20) == shown;
            },
            seconds);
        if (last.isValid())
            screenshot(picture);
        return reached;
    }

    // Starts the server again and waits until VESK has found it by itself: its four ports there.
    void startServerAndWaitForVesk()
    {
        startServer();
        ASSERT_TRUE(waitFor(
            [&]
            {
                reconnectRecorder();
                return recorder->ready();
            },
            20.0));
        ASSERT_TRUE(waitFor([&] { return recorder->countPorts("^VESK.*:(in|out)_[12]$", true) == 4; }, 20.0))
            << logs();
    }

    void click(juce::Point<int> p)
    {
        EXPECT_EQ(run("DISPLAY=" + display + " xdotool mousemove " + std::to_string(p.x) + " " +
                      std::to_string(p.y) + " click 1"),
                  0);
    }

    // Escape on the keyboard, with the window of that title focused.
    void pressEscapeIn(const juce::String& title)
    {
        EXPECT_EQ(run("DISPLAY=" + display + " xdotool search --name '^" + title.toStdString() +
                      "$' windowfocus --sync"),
                  0);
        EXPECT_EQ(run("DISPLAY=" + display + " xdotool key Escape"), 0);
    }
};

TEST_F(StandaloneDevice, AFirstStartOpensARunningJackServerBeforeAlsasDefaultAndAudioPasses)
{
    // Nothing chosen yet, and ALSA has a default device (a null one in the home folder's
    // configuration), which the framework would open first.
    writeProperties(R"(<VALUE name="shouldMuteInput" val="0"/>)");
    folder->getChildFile("home/.asoundrc").replaceWithText("pcm.!default { type null }\n");
    ASSERT_NO_FATAL_FAILURE(startCopy());
    EXPECT_TRUE(lineShows(false, "first-start-on-jack")) << logs();
    ASSERT_NO_FATAL_FAILURE(expectAudioPasses(*recorder));
    folder->getChildFile("home/.asoundrc").deleteFile();
}

TEST_F(StandaloneDevice, WithoutAJackServerAFirstStartOpensAlsasDefault)
{
    writeProperties(R"(<VALUE name="shouldMuteInput" val="0"/>)");
    folder->getChildFile("home/.asoundrc").replaceWithText("pcm.!default { type null }\n");
    ASSERT_NO_FATAL_FAILURE(startCopy(false, "vesk-test-no-server"));
    ASSERT_TRUE(waitFor([&] { return window().found; }, 30.0)) << logs();
    EXPECT_TRUE(lineShows(false, "first-start-on-alsa", 2.0)) << "audio runs on the null device\n" << logs();
    EXPECT_EQ(recorder->countPorts("^VESK"), 0);
    folder->getChildFile("home/.asoundrc").deleteFile();
}

TEST_F(StandaloneDevice, TheServerGoingAwayShowsTheLineItsButtonOpensTheSettingsAndTheServersReturnClearsIt)
{
    ASSERT_NO_FATAL_FAILURE(startCopy());
    ASSERT_TRUE(lineShows(false, "server-running")) << logs();

    // The server stops under the running program, as when its user quits it.
    recorder.reset();
    serverWasStopped = true;
    stopServer();
    ASSERT_TRUE(lineShows(true, "server-stopped")) << logs();

    // The line's button opens the framework's audio settings.
    click(onScreen(window(), settingsButton).getCentre());
    EXPECT_TRUE(waitFor([&] { return findWindow(display, "Audio/MIDI Settings").found; }, 10.0)) << logs();
    screenshot("server-stopped-settings");
    pressEscapeIn("Audio/MIDI Settings");
    EXPECT_TRUE(waitFor([&] { return !findWindow(display, "Audio/MIDI Settings").found; }, 10.0));

    // Back: VESK finds it by itself and plays again.
    ASSERT_NO_FATAL_FAILURE(startServerAndWaitForVesk());
    EXPECT_TRUE(lineShows(false, "server-back")) << logs();
    ASSERT_NO_FATAL_FAILURE(expectAudioPasses(*recorder));
}

TEST_F(StandaloneDevice, WithoutAnyDeviceTheLineShowsFromTheStartAndAServerStartingLaterClearsIt)
{
    if (juce::File("/dev/snd").exists())
        GTEST_SKIP() << "this machine has sound cards: ALSA would open one";

    // Nothing chosen, no sound card and no JACK server: nothing to open.
    writeProperties(R"(<VALUE name="shouldMuteInput" val="0"/>)");
    ASSERT_NO_FATAL_FAILURE(startCopy(false, "vesk-test-no-server"));
    EXPECT_TRUE(lineShows(true, "no-device")) << logs();
    ASSERT_NO_FATAL_FAILURE(stopCopies());

    // JACK chosen, its server not running: the line from the start, until the server comes.
    recorder.reset();
    serverWasStopped = true;
    stopServer();
    writeProperties(unmutedOnJack());
    ASSERT_NO_FATAL_FAILURE(startCopy(false));
    EXPECT_TRUE(lineShows(true, "jack-not-running")) << logs();
    ASSERT_NO_FATAL_FAILURE(startServerAndWaitForVesk());
    EXPECT_TRUE(lineShows(false, "jack-started-later")) << logs();
}

TEST_F(StandaloneDevice, OnAScreenTooSmallForTheSavedSizeTheWindowFitsAndTheSettingsSaySo)
{
    // 150 % is 1440 x 960 and the frame, on a screen of 1400 x 900: VESK opens at 130 %.
    const VirtualDisplay screen(log("xvfb-1400x900.log"), "1400x900");
    ASSERT_TRUE(screen.isRunning());
    const auto settingsFile = folder->getChildFile("data/settings.xml");
    settingsFile.replaceWithText(R"(<VESKSETTINGS uiScale="1.5" showTooltips="1"/>)");
    ASSERT_NO_FATAL_FAILURE(startCopy(true, {}, screen.getName()));
    const auto& name = screen.getName();
    // JUCE 8 maps the window small first and sizes it to the editor a moment later.
    ScreenWindow w;
    ASSERT_TRUE(waitFor(
        [&]
        {
            w = findWindow(name, "VESK");
            return w.found && w.bounds.getWidth() >= 720;
        },
        20.0));
    EXPECT_TRUE(juce::Rectangle<int>(0, 0, 1400, 900).contains(w.bounds)) << w.bounds.toString();
    EXPECT_EQ(w.bounds.getWidth(), 1248 + 2 * border);
    EXPECT_EQ(w.bounds.getHeight(), 832 + titleBar + 2 * border);
    screenshot("window-fit", name);

    // The logo menu's first item opens the settings; its size list marks 150 % as too large.
    auto at = [&](float x, float y)
    {
        return juce::Point<int>(w.bounds.getX() + border + juce::roundToInt(x * 1.3f),
                                w.bounds.getY() + border + titleBar + juce::roundToInt(y * 1.3f));
    };
    auto act = [&](const std::string& what) { return run("DISPLAY=" + name + " xdotool " + what); };
    const auto logo = at(480.0f, 50.0f);
    EXPECT_EQ(act("mousemove " + std::to_string(logo.x) + " " + std::to_string(logo.y) + " click 1"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(act("key Down Return"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto before = grabScreen(name);
    const auto sizeBox = at(615.0f, 252.0f);
    EXPECT_EQ(act("mousemove " + std::to_string(sizeBox.x) + " " + std::to_string(sizeBox.y) + " click 1"),
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto open = screenshot("window-fit-settings", name);

    // The list opens by the box (JUCE 7 below it, JUCE 8 over it): six rows of 20 pixels and more.
    int changed = 0;
    for (int y = 0; y < open.getHeight(); ++y)
        for (int x = 0; x < open.getWidth(); ++x)
            changed += before.getPixelAt(x, y) != open.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20000) << "the list of sizes opened";

    EXPECT_EQ(settingsFile.loadFileAsString(), R"(<VESKSETTINGS uiScale="1.5" showTooltips="1"/>)")
        << "the saved size stays as it is";

    // The list and the panel closed again, as their user closes them.
    EXPECT_EQ(act("key Escape"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(act("mousemove " + std::to_string(logo.x) + " " + std::to_string(logo.y) + " key Escape"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    screenshot("window-fit-closed", name);
    stopCopies(); // before its X server goes
}
