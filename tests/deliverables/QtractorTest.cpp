// VESK.clap in Qtractor, Debian's CLAP host: a session written here puts VESK, with settings of
// its own in its saved state, on an audio track that plays a click. Qtractor runs on a private X
// server and a JACK server with the dummy driver, with a stand-in for the ALSA sequencer these
// machines lack; the JACK transport plays the session from its start and the test's own JACK
// client records the master output along the transport's timeline. Then
// Qtractor saves the session (SIGUSR1, its File/Save), and the saved session, opened again, plays
// the same echoes with the same values.
#include "AudioFiles.h"
#include "ChildGroup.h"
#include "ClapPrograms.h"
#include "ParameterSettings.h"
#include "TransportRecorder.h"
#include "VirtualDisplay.h"
#include "engine/DelayProcessor.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
constexpr double rate = 48000.0;
constexpr int clickAt = 12000;   // in the clip, which starts the session
constexpr int echoAfter = 24000; // "1/4" at the session's 120 BPM: 500 ms

// What VESK is given in the session: a quarter note, more feedback, an even mix.
const std::vector<std::pair<const char*, float>> settings{
    {ParameterIds::time, 8.0f}, {ParameterIds::feedback, 60.0f}, {ParameterIds::mix, 50.0f}};

// The processor state with these settings, as Qtractor keeps a CLAP plug-in's state in a session:
// Qt's compressed form (the length, big-endian, then a zlib stream) in base64.
juce::String sessionState()
{
    DelayProcessor processor;
    for (const auto& [id, value] : settings)
        setPlainValue(processor.parameters, id, value);
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    juce::MemoryOutputStream packed;
    for (int shift = 24; shift >= 0; shift -= 8)
        packed.writeByte(static_cast<char>((state.getSize() >> shift) & 0xff));
    {
        juce::GZIPCompressorOutputStream zlib(packed, 9);
        zlib.write(state.getData(), state.getSize());
    }
    return juce::Base64::toBase64(packed.getData(), packed.getDataSize());
}

// The processor state inside a session Qtractor saved.
std::optional<juce::MemoryBlock> stateInSession(const juce::File& session)
{
    const auto xml = juce::XmlDocument::parse(session);
    if (xml == nullptr)
        return std::nullopt;
    const juce::XmlElement* config = nullptr;
    if (auto* tracks = xml->getChildByName("tracks"))
        for (auto* track : tracks->getChildWithTagNameIterator("track"))
            if (auto* plugins = track->getChildByName("plugins"))
                if (auto* plugin = plugins->getChildByName("plugin"))
                    if (auto* configs = plugin->getChildByName("configs"))
                        config = configs->getChildByAttribute("key", "state");
    if (config == nullptr)
        return std::nullopt;
    juce::MemoryOutputStream packed;
    if (!juce::Base64::convertFromBase64(packed, config->getAllSubText().removeCharacters(" \n\r\t")) ||
        packed.getDataSize() < 4)
        return std::nullopt;
    juce::MemoryInputStream compressed(static_cast<const char*>(packed.getData()) + 4,
                                       packed.getDataSize() - 4, false);
    juce::GZIPDecompressorInputStream zlib(compressed);
    juce::MemoryBlock state;
    juce::MemoryOutputStream(state, false).writeFromInputStream(zlib, -1);
    return state;
}

// A value in the session's list of the plug-in's parameters, by name.
juce::String savedParameter(const juce::File& session, const juce::String& name)
{
    const auto xml = juce::XmlDocument::parse(session);
    if (xml != nullptr)
        if (auto* tracks = xml->getChildByName("tracks"))
            for (auto* track : tracks->getChildWithTagNameIterator("track"))
                if (auto* plugins = track->getChildByName("plugins"))
                    if (auto* plugin = plugins->getChildByName("plugin"))
                        if (auto* params = plugin->getChildByName("params"))
                            if (auto* param = params->getChildByAttribute("name", name))
                                return param->getAllSubText().trim();
    return {};
}

// Qtractor follows the JACK transport ("input") and leaves its position to the test: as the
// timebase master sending its own transport moves, it put the transport back where it had been
// when the test located it, so that a take could roll from the end of the clip.
juce::String session(const juce::File& folder)
{
    return R"(<!DOCTYPE qtractorSession>
<session name="vesk" version="Qtractor 0.9.31">
 <properties>
  <directory>)" +
           folder.getFullPathName() +
           R"(</directory>
  <sample-rate>48000</sample-rate>
  <tempo>120</tempo>
  <ticks-per-beat>960</ticks-per-beat>
  <beats-per-bar>4</beats-per-bar>
  <beat-divisor>2</beat-divisor>
 </properties>
 <devices>
  <audio-engine>
   <audio-control>
    <transport-mode>input</transport-mode>
    <timebase>0</timebase>
   </audio-control>
   <audio-bus name="Master" mode="duplex">
    <channels>2</channels>
    <auto-connect>0</auto-connect>
   </audio-bus>
  </audio-engine>
 </devices>
 <tracks>
  <track name="Click" type="audio">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <state>
    <mute>0</mute>
    <solo>0</solo>
    <record>0</record>
    <monitor>0</monitor>
    <gain>1</gain>
    <panning>0</panning>
   </state>
   <clips>
    <clip name="click">
     <properties>
      <name>click</name>
      <start>0</start>
      <offset>0</offset>
      <length>144000</length>
      <gain>1</gain>
     </properties>
     <audio-clip>
      <filename>click.wav</filename>
     </audio-clip>
    </clip>
   </clips>
   <plugins>
    <plugin type="CLAP">
     <filename>)" VESK_CLAP_BUNDLE R"(</filename>
     <index>0</index>
     <label>VESK</label>
     <activated>1</activated>
     <configs>
      <config key="state">)" +
           sessionState() + R"(</config>
     </configs>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
)";
}

float peakAround(const juce::AudioBuffer<float>& audio, int at)
{
    float peak = 0.0f;
    for (int i = juce::jmax(0, at - 4); i <= juce::jmin(audio.getNumSamples() - 1, at + 4); ++i)
        peak = juce::jmax(peak, std::abs(audio.getSample(0, i)));
    return peak;
}

// Qtractor on the session for one take: the session opens, the JACK transport plays it from the
// start, and the test's own client records its master output along the timeline. Returns the
// recording (empty when something failed, with the reason in `report`).
struct QtractorRun
{
    QtractorRun(const juce::File& f, const VirtualDisplay& d, const std::string& s)
        : folder(f), display(d), server(s), recorder(std::make_unique<TransportRecorder>(s))
    {
    }

    struct Take
    {
        juce::AudioBuffer<float> audio;
        long startedAt = -1;
    };

    Take take(const juce::File& sessionFile, int frames)
    {
        Take result;
        if (!recorder->ready())
        {
            report << "the recorder did not join the JACK server\n";
            return result;
        }
        const auto log = folder.getChildFile("qtractor-" + juce::String(++runs) + ".log");
        const std::vector<std::string> environment{
            "DISPLAY=" + display.getName(),
            "JACK_DEFAULT_SERVER=" + server,
            "JACK_NO_START_SERVER=1",
            "LD_PRELOAD=" VESK_ALSA_SEQUENCER_STAND_IN,
            "HOME=" + folder.getChildFile("home").getFullPathName().toStdString(),
            "VESK_DATA_DIR=" + folder.getChildFile("data").getFullPathName().toStdString()};
        ChildGroup qtractor({"qtractor", sessionFile.getFullPathName().toStdString()}, environment, log);
        // Qtractor says so in its messages once the session is open, its clip and plug-in with it;
        // its ports come up before that, when its engine starts.
        const auto quoted = "\"" + sessionFile.getFullPathName() + "\".";
        const bool ready = waitFor(
            [&]
            {
                return qtractor.exited() || (said("Open session: " + quoted) == runs &&
                                             recorder->hasPort("Qtractor:Master/out_2"));
            },
            60.0);
        if (!ready || qtractor.exited())
        {
            report << "Qtractor did not open the session:\n" << log.loadFileAsString() << messages();
            return result;
        }
        // Its ports exist before its client joins the graph, and the server connects only ports of
        // clients in it.
        int error = 0;
        const auto connected = [&]
        { return (error = recorder->connect("Qtractor:Master/out_1", "Qtractor:Master/out_2")) == 0; };
        if (!waitFor(connected, 30.0))
            report << "could not connect Qtractor's master output (" << error << "):\n"
                   << folder.getChildFile("jackd.log").loadFileAsString();
        else if (!recorder->rewind())
            report << "the transport did not stop at frame 0: " << recorder->where() << "\n";
        else if (!recorder->take(frames))
            report << "the transport did not roll through the take\n";
        else
        {
            result.audio = recorder->recording();
            result.startedAt = recorder->startedAt();
            if (recorder->jumpCount() > 0)
                report << "take " << runs << ": the transport moved " << recorder->jumpCount()
                       << " times while rolling, first " << recorder->firstJump() << "\n";
        }
        if (recorder->xruns() > 0)
            report << recorder->xruns() << " late JACK cycles in take " << runs << "\n";
        // Back at frame 0 while this Qtractor still runs: one that starts with the transport
        // elsewhere takes that place for its own.
        if (!recorder->rewind())
            report << "the transport did not go back to frame 0: " << recorder->where() << "\n";

        // Saved, the session has no changes to ask about, and Qtractor quits at once when asked to.
        ::kill(qtractor.processId(), SIGUSR1);
        if (!waitFor([&] { return said("Save session: " + quoted) == runs; }, 15.0))
            report << "Qtractor did not save the session\n" << messages();
        qtractor.stop();
        if (!waitFor([&] { return !recorder->hasPort("Qtractor:Master/out_1"); }, 15.0))
            report << "Qtractor's ports stayed after it ended\n";
        logs << log.loadFileAsString();
        return result;
    }

    // Leaves the JACK server before it stops.
    void finish() { recorder.reset(); }

    juce::String messages() const { return folder.getChildFile("messages.log").loadFileAsString(); }

    // How many of Qtractor's messages so far are this one.
    int said(const juce::String& message) const
    {
        int n = 0;
        for (const auto& line : juce::StringArray::fromLines(messages()))
            n += line.endsWith(message) ? 1 : 0;
        return n;
    }

    // The first sample at or above `level` in the left channel, or -1.
    static int onset(const juce::AudioBuffer<float>& audio, float level)
    {
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (std::abs(audio.getSample(0, i)) >= level)
                return i;
        return -1;
    }

    juce::File folder;
    const VirtualDisplay& display;
    std::string server;
    std::unique_ptr<TransportRecorder> recorder;
    juce::String report, logs;
    int runs = 0;
};
} // namespace

TEST(Qtractor, PlaysVeskClapWithItsSessionsValuesAndReloadsThemAfterSaving)
{
    const TempFolder temp;
    const auto folder = temp.file("");
    ASSERT_TRUE(temp.file("home").createDirectory());
    ASSERT_TRUE(temp.file("data").createDirectory());
    // Qtractor keeps its messages in a file, where the test reads when a session is open or saved,
    // and leaves what the plug-in prints on its output, where the test reads the assertions.
    ASSERT_TRUE(temp.file("home/.config/rncbc.org").createDirectory());
    ASSERT_TRUE(temp.file("home/.config/rncbc.org/Qtractor.conf")
                    .replaceWithText("[Options]\nDisplay\\StdoutCapture=false\nLogging\\MessagesLog=true\n"
                                     "Logging\\MessagesLogPath=" +
                                     temp.path("messages.log") + "\n"));

    // A click of 1 ms at 0.8 in three seconds of silence, both channels.
    juce::AudioBuffer<float> click(2, static_cast<int>(rate * 3));
    click.clear();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 48; ++i)
            click.setSample(ch, clickAt + i, 0.8f);
    ASSERT_TRUE(writeWavFile(temp.file("click.wav"), click, rate, 16));
    const auto sessionFile = temp.file("vesk.qtr");
    ASSERT_TRUE(sessionFile.replaceWithText(session(folder)));

    const VirtualDisplay display(temp.file("xvfb.log"));
    ASSERT_TRUE(display.isRunning());
    const auto server = "vesk-qtractor-" + std::to_string(getpid());
    // Cycles of 21 ms: on a loaded machine, 5 ms ones came late and shifted the echoes in a take.
    ChildGroup jackd({"jackd", "-n", server, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "1024"},
                     {"JACK_NO_AUDIO_RESERVATION=1"}, temp.file("jackd.log"));
    ASSERT_TRUE(jackd.started());
    // A client name of this process's own: JACK names a client's socket after the client alone.
    const auto up = runCommand(
        {"jack_wait", "-s", juce::String(server), "-n", juce::String(server) + "-wait", "-w", "-t", "15"});
    ASSERT_EQ(up.exitCode, 0) << up.output << temp.file("jackd.log").loadFileAsString();

    QtractorRun qtractor{folder, display, server};
    // Each take lasts until the second repeat has passed.
    const int frames = clickAt + 2 * echoAfter + echoAfter / 2;
    const auto first = qtractor.take(sessionFile, frames);
    const auto second = qtractor.take(sessionFile, frames);
    qtractor.finish();
    jackd.stop();
    for (const auto& f :
         juce::File("/dev/shm")
             .findChildFiles(juce::File::findFiles, false, "jack_sem.*_" + juce::String(server) + "_*"))
        f.deleteFile();

    ASSERT_GT(first.audio.getNumSamples(), 0) << qtractor.report;
    ASSERT_GT(second.audio.getNumSamples(), 0) << qtractor.report;
    EXPECT_EQ(assertionsBeyondTheWrappers(qtractor.logs), juce::StringArray()) << qtractor.logs;

    // The click passes, the echo of the session's quarter note follows it 500 ms later at the
    // session's mix, and the second repeat at its feedback: in the first take and, from the saved
    // session, in the second.
    for (const auto* take : {&first, &second})
    {
        SCOPED_TRACE(take == &first ? "first take" : "after saving and opening again");
        // The transport rolled from the session's start to the take's end without a skip, so the
        // take is the session as played.
        EXPECT_EQ(take->startedAt, 0) << qtractor.report;
        const auto& audio = take->audio;
        const int at = QtractorRun::onset(audio, 0.4f);
        ASSERT_GE(at, 0) << "no click in the recording\n" << qtractor.report;
        EXPECT_NEAR(peakAround(audio, at), 0.8f, 0.01f);
        EXPECT_NEAR(peakAround(audio, at + echoAfter), 0.4f, 0.08f);
        EXPECT_LT(peakAround(audio, at + echoAfter / 2), 0.01f); // nothing at the default 1/8D's place
        const float repeat = peakAround(audio, at + 2 * echoAfter) / peakAround(audio, at + echoAfter);
        EXPECT_GT(repeat, 0.35f);
        EXPECT_LT(repeat, 0.65f);
    }

    // What Qtractor saved is VESK's state with the session's values.
    const auto saved = stateInSession(sessionFile);
    ASSERT_TRUE(saved.has_value()) << sessionFile.loadFileAsString();
    DelayProcessor processor;
    processor.setStateInformation(saved->getData(), static_cast<int>(saved->getSize()));
    for (const auto& [id, value] : settings)
    {
        auto* p = processor.parameters.getParameter(id);
        EXPECT_NEAR(p->convertFrom0to1(p->getValue()), value, 1e-3) << id;
    }
    // Beside it, Qtractor's own list of the values, as its plug-in form shows them.
    EXPECT_EQ(savedParameter(sessionFile, "Feedback"), "60");
    EXPECT_EQ(savedParameter(sessionFile, "Time (sync)"), "8");
    EXPECT_EQ(savedParameter(sessionFile, "Mix"), "50");
}
