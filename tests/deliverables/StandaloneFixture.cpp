/*
 * Runs the standalone program against a private JACK server and X server, and gathers evidence of
 * how it behaved. The suite-wide setup creates one temporary folder, which holds the program's
 * home, its data and the logs, and then starts both servers. Before each case the settings are put
 * back and a fresh recorder joins the server. That recorder counts the program's ports, which is
 * how starting and quitting are noticed, so it has to outlive the copies being stopped.
 */
#include "StandaloneFixture.h"

#include <unistd.h>

namespace vesk::test
{
juce::File* StandaloneOnJack::folder = nullptr;
std::string StandaloneOnJack::server, StandaloneOnJack::display;
ChildGroup* StandaloneOnJack::jackd = nullptr;
VirtualDisplay* StandaloneOnJack::xvfb = nullptr;

// Each sequencer failure excuses one MIDI assertion that comes after it, so order counts: two
// failures followed by three such assertions leave one reported.
juce::StringArray frameworkAssertions(const juce::String& log, bool serverStopped)
{
    juce::StringArray found;
    int sequencerFailures = 0;
    for (const auto& line : juce::StringArray::fromLines(log))
    {
        if (line.contains("/dev/snd/seq failed"))
            ++sequencerFailures;
        else if (line.contains("JUCE Assertion"))
        {
            if (line.contains("juce_Midi_linux.cpp") && sequencerFailures > 0)
                --sequencerFailures;
            else if (!(serverStopped && line.contains("JackAudio.cpp"))) // juce_linux_JackAudio.cpp in JUCE 7
                found.add(line);
        }
    }
    return found;
}

void StandaloneOnJack::SetUpTestSuite()
{
    // createTempFile only picks an unused name; the createDirectory calls below make the folder
    // itself along with its children.
    folder = new juce::File(juce::File::createTempFile("vesk-standalone"));
    folder->getChildFile("home/.config").createDirectory();
    folder->getChildFile("data").createDirectory();
    server = "vesk-test-" + std::to_string(getpid());
    // Needs both `folder`, through log(), and `server` to be set already.
    startServer();
    xvfb = new VirtualDisplay(log("xvfb.log"));
    display = xvfb->getName();
}

void StandaloneOnJack::TearDownTestSuite()
{
    // Both servers log into the folder, so they end before it is deleted.
    delete xvfb;
    xvfb = nullptr;
    stopServer();
    folder->deleteRecursively();
    delete folder;
    folder = nullptr;
}

void StandaloneOnJack::startServer()
{
    jackd = new ChildGroup({"jackd", "-n", server, "--no-realtime", "-d", "dummy", "-r", "48000", "-p",
                            std::to_string(jackPeriod)},
                           {"JACK_NO_AUDIO_RESERVATION=1"}, log("jackd.log"));
}

void StandaloneOnJack::stopServer()
{
    // Harmless when the server is already stopped, as the pointer is then null.
    delete jackd;
    jackd = nullptr;
    // A server that had to be killed leaves its futex files behind; they carry its unique name.
    for (const auto& f :
         juce::File("/dev/shm")
             .findChildFiles(juce::File::findFiles, false, "jack_sem.*_" + juce::String(server) + "_*"))
        f.deleteFile();
}

juce::String StandaloneOnJack::logs()
{
    juce::String text;
    for (const auto& f : folder->findChildFiles(juce::File::findFiles, false, "*.log"))
        text << "--- " << f.getFileName() << "\n" << f.loadFileAsString() << "\n";
    return text;
}

juce::String StandaloneOnJack::unmutedOnJack()
{
    // The rate equals the one startServer() passes to jackd.
    return R"(<VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>)";
}

void StandaloneOnJack::writeProperties(const juce::String& values)
{
    // Replaces the whole file, so values from an earlier call do not survive.
    folder->getChildFile("home/.config/VESK.settings")
        .replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  " + values +
                         "\n</PROPERTIES>\n");
}

void StandaloneOnJack::SetUp()
{
    // The server is shared, so a case that stops it must start it again or the next one fails
    // here.
    ASSERT_TRUE(jackd != nullptr && jackd->started());
    ASSERT_FALSE(display.empty()) << logs();
    folder->getChildFile("data/settings.xml").deleteFile();
    writeProperties(unmutedOnJack());
    reconnectRecorder();
    ASSERT_TRUE(recorder->ready()) << logs();
}

void StandaloneOnJack::TearDown()
{
    // stopCopies() counts ports through the recorder; without a working one, the copies are just
    // destroyed.
    if (recorder != nullptr && recorder->ready())
        stopCopies();
    copies.clear();
    recorder.reset();
}

void StandaloneOnJack::reconnectRecorder()
{
    // Reset first: assigning alone would construct the new client while the old one still existed.
    recorder.reset();
    recorder = std::make_unique<ClickRecorder>(server);
}

juce::File StandaloneOnJack::copyLog() const
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    return log(juce::String("vesk-") + test->name() + ".log");
}

void StandaloneOnJack::stopCopies()
{
    // EXPECT rather than ASSERT, so that one copy failing to quit does not keep the others from
    // being interrupted.
    for (auto& copy : copies)
        EXPECT_TRUE(copy->interrupt(20.0)) << "quits on Ctrl-C\n" << logs();
    copies.clear();
    ASSERT_TRUE(waitFor([&] { return recorder->countPorts("^VESK") == 0; }, 10.0));
    // Read only after the copies have ended, so assertions raised while quitting count too.
    EXPECT_EQ(frameworkAssertions(copyLog().loadFileAsString(), serverWasStopped), juce::StringArray())
        << logs();
}

void StandaloneOnJack::startCopy(bool waitForPorts, const std::string& jackServer,
                                 const std::string& displayName)
{
    // Counted before the launch, one out_2 per running copy: with one already there, the wait
    // below expects 4 * (1 + 1) = 8 ports.
    const int before = recorder != nullptr ? recorder->countPorts("^VESK.*:out_2$") : 0;
    copies.push_back(std::make_unique<ChildGroup>(
        std::vector<std::string>{VESK_STANDALONE},
        std::vector<std::string>{
            "HOME=" + folder->getChildFile("home").getFullPathName().toStdString(),
            "VESK_DATA_DIR=" + folder->getChildFile("data").getFullPathName().toStdString(),
            "DISPLAY=" + (displayName.empty() ? display : displayName),
            "JACK_DEFAULT_SERVER=" + (jackServer.empty() ? server : jackServer), "JACK_NO_START_SERVER=1"},
        copyLog()));
    ASSERT_TRUE(copies.back()->started());
    if (!waitForPorts)
        return;
    ASSERT_NE(recorder, nullptr) << "the ports are seen through the recorder";
    ASSERT_TRUE(waitFor(
        [&] { return recorder->countPorts("^VESK.*:(in|out)_[12]$", true) == 4 * (before + 1); }, 60.0))
        << logs();
}

juce::Image StandaloneOnJack::screenshot(const juce::String& name, const std::string& displayName)
{
    auto image = grabScreen(displayName.empty() ? display : displayName);
    const juce::File screens(VESK_SCREENS_DIR);
    screens.createDirectory();
    if (image.isValid())
        savePng(image, screens.getChildFile(name + ".png"));
    // May be invalid if the grab failed; no file is written then.
    return image;
}
} // namespace vesk::test
