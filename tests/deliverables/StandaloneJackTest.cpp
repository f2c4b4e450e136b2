// The standalone program on a sound card: a JACK server with the dummy driver and a private X
// server, both started here, and a JACK client of the test's own that plays a click into VESK
// and records what comes out. Every process started here runs in a process group of its own and
// is ended with it, also when a case fails.
#include "ChildGroup.h"
#include "ProcessorHarness.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <complex>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

extern char** environ;

namespace
{
constexpr double rate = 48000.0;
constexpr int period = 256;

void silent(const char*) {}

// The test's own JACK client: one output that plays `click` once armed, two inputs recorded from
// the moment it is armed.
class ClickRecorder
{
public:
    explicit ClickRecorder(const std::string& server)
    {
        jack_set_error_function(silent);
        jack_set_info_function(silent);
        const auto options = static_cast<jack_options_t>(JackNoStartServer | JackServerName);
        waitFor(
            [&]
            {
                client = jack_client_open("vesk-test", options, nullptr, server.c_str());
                return client != nullptr;
            },
            15.0);
        if (client == nullptr)
            return;
        out = jack_port_register(client, "click", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        in[0] = jack_port_register(client, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        in[1] = jack_port_register(client, "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &ClickRecorder::processCallback, this);
        jack_set_xrun_callback(client, &ClickRecorder::xrunCallback, this);
        active = jack_activate(client) == 0;
    }

    ~ClickRecorder()
    {
        if (client != nullptr)
        {
            jack_deactivate(client);
            jack_client_close(client);
        }
    }

    ClickRecorder(const ClickRecorder&) = delete;
    ClickRecorder& operator=(const ClickRecorder&) = delete;

    bool ready() const { return client != nullptr && active; }
    jack_nframes_t sampleRate() const { return jack_get_sample_rate(client); }
    jack_nframes_t bufferSize() const { return jack_get_buffer_size(client); }

    // Ports whose names match `pattern`; with `connectedOnly`, only those already connected.
    int countPorts(const char* pattern, bool connectedOnly = false) const
    {
        int n = 0;
        if (const char** ports = jack_get_ports(client, pattern, JACK_DEFAULT_AUDIO_TYPE, 0))
        {
            for (const char** p = ports; *p != nullptr; ++p)
                if (!connectedOnly || jack_port_connected(jack_port_by_name(client, *p)) > 0)
                    ++n;
            jack_free(ports);
        }
        return n;
    }

    bool connect(const char* from, const char* to) const { return jack_connect(client, from, to) == 0; }
    std::string portName(int input) const { return jack_port_name(input < 0 ? out : in[input]); }

    // Arms the recorder; the click starts `clickAt` frames into the recording.
    void record(std::vector<float> clickSamples, int clickAt, int frames)
    {
        click = std::move(clickSamples);
        clickStart = clickAt;
        for (auto& r : recorded)
            r.assign(static_cast<size_t>(frames), 0.0f);
        position = 0;
        xrunCount = 0;
        state.store(recording);
    }

    bool finished() const { return state.load() == done; }
    const std::vector<float>& channel(int ch) const { return recorded[ch]; }
    int xruns() const { return xrunCount.load(); } // since record()

private:
    static int processCallback(jack_nframes_t frames, void* self)
    {
        static_cast<ClickRecorder*>(self)->process(static_cast<int>(frames));
        return 0;
    }

    static int xrunCallback(void* self)
    {
        ++static_cast<ClickRecorder*>(self)->xrunCount;
        return 0;
    }

    void process(int frames)
    {
        auto* o = static_cast<float*>(jack_port_get_buffer(out, static_cast<jack_nframes_t>(frames)));
        std::fill(o, o + frames, 0.0f);
        if (state.load() != recording)
            return;
        const int total = static_cast<int>(recorded[0].size());
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* x =
                static_cast<const float*>(jack_port_get_buffer(in[ch], static_cast<jack_nframes_t>(frames)));
            for (int i = 0; i < frames && position + i < total; ++i)
                recorded[ch][static_cast<size_t>(position + i)] = x[i];
        }
        for (int i = 0; i < frames; ++i)
        {
            const int k = position + i - clickStart;
            if (k >= 0 && k < static_cast<int>(click.size()))
                o[i] = click[static_cast<size_t>(k)];
        }
        position += frames;
        if (position >= total)
            state.store(done);
    }

    enum State
    {
        idle,
        recording,
        done
    };

    jack_client_t* client = nullptr;
    jack_port_t* out = nullptr;
    jack_port_t* in[2]{};
    bool active = false;
    std::vector<float> click;
    int clickStart = 0;
    std::vector<float> recorded[2];
    int position = 0;
    std::atomic<int> state{idle};
    std::atomic<int> xrunCount{0};
};

// A 1 kHz tone burst under a Hann window: narrow enough that its first echo is the mix level times
// the loop filters' gain at 1 kHz.
std::vector<float> toneBurst()
{
    std::vector<float> burst(480);
    for (size_t i = 0; i < burst.size(); ++i)
    {
        const double t = static_cast<double>(i) / static_cast<double>(burst.size());
        const double window = 0.5 - 0.5 * std::cos(2.0 * juce::MathConstants<double>::pi * t);
        burst[i] = static_cast<float>(0.5 * window *
                                      std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate));
    }
    return burst;
}

// The framework assertions in the programs' log, but for one that is the machine's and not the
// program's: JUCE 8.0.11 and later assert when the ALSA sequencer cannot be opened for MIDI, as on
// a machine without /dev/snd/seq, each time after ALSA said so. The audio does not depend on it.
juce::StringArray frameworkAssertions(const juce::String& log)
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
            else
                found.add(line);
        }
    }
    return found;
}

// Everything the standalone needs around it, shared by the cases: a JACK server, an X server, a
// home folder holding the program's properties file and a data folder for the machine settings.
class StandaloneOnJack : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new juce::File(juce::File::createTempFile("vesk-standalone"));
        folder->getChildFile("home/.config").createDirectory();
        folder->getChildFile("data").createDirectory();
        server = "vesk-test-" + std::to_string(getpid());

        jackd = new ChildGroup({"jackd", "-n", server, "--no-realtime", "-d", "dummy", "-r", "48000", "-p",
                                std::to_string(period)},
                               {"JACK_NO_AUDIO_RESERVATION=1"}, log("jackd.log"));

        xvfb = new VirtualDisplay(log("xvfb.log"));
        display = xvfb->getName();
    }

    static void TearDownTestSuite()
    {
        delete xvfb;
        delete jackd;
        xvfb = nullptr;
        jackd = nullptr;
        // A server that had to be killed leaves its futex files behind; they carry its unique name.
        for (const auto& f :
             juce::File("/dev/shm")
                 .findChildFiles(juce::File::findFiles, false, "jack_sem.*_" + juce::String(server) + "_*"))
            f.deleteFile();
        folder->deleteRecursively();
        delete folder;
        folder = nullptr;
    }

    static juce::File log(const char* name) { return folder->getChildFile(name); }

    static juce::String logs()
    {
        juce::String text;
        for (const auto& f : folder->findChildFiles(juce::File::findFiles, false, "*.log"))
            text << "--- " << f.getFileName() << "\n" << f.loadFileAsString() << "\n";
        return text;
    }

    void SetUp() override
    {
        ASSERT_TRUE(jackd->started());
        ASSERT_FALSE(display.empty()) << logs();

        // The framework's properties file: input not muted, audio through the JACK server.
        folder->getChildFile("home/.config/VESK.settings")
            .replaceWithText(R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>
</PROPERTIES>
)");
        recorder = std::make_unique<ClickRecorder>(server);
        ASSERT_TRUE(recorder->ready()) << logs();
    }

    void TearDown() override
    {
        if (recorder != nullptr && recorder->ready())
            stopCopies();
        copies.clear();
        recorder.reset();
    }

    // Quits the running copies as a user would (their windows, editors and processors close)
    // and waits until the server has let go of their clients. Nothing may assert on the way.
    void stopCopies()
    {
        for (auto& copy : copies)
            EXPECT_TRUE(copy->interrupt(20.0)) << "quits on Ctrl-C\n" << logs();
        copies.clear();
        ASSERT_TRUE(waitFor([&] { return recorder->countPorts("^VESK") == 0; }, 10.0));
        EXPECT_EQ(frameworkAssertions(log("vesk.log").loadFileAsString()), juce::StringArray()) << logs();
    }

    // Starts a copy of the program and waits until its JACK client is active: the framework
    // connects the two ins and outs to the system ports only after activating it.
    void startCopy()
    {
        const int before = recorder->countPorts("^VESK.*:out_2$");
        copies.push_back(std::make_unique<ChildGroup>(
            std::vector<std::string>{VESK_STANDALONE},
            std::vector<std::string>{
                "HOME=" + folder->getChildFile("home").getFullPathName().toStdString(),
                "VESK_DATA_DIR=" + folder->getChildFile("data").getFullPathName().toStdString(),
                "DISPLAY=" + display, "JACK_DEFAULT_SERVER=" + server, "JACK_NO_START_SERVER=1"},
            log("vesk.log")));
        ASSERT_TRUE(copies.back()->started());
        ASSERT_TRUE(waitFor(
            [&] { return recorder->countPorts("^VESK.*:(in|out)_[12]$", true) == 4 * (before + 1); }, 60.0))
            << logs();
    }

    static juce::File* folder;
    static std::string server, display;
    static ChildGroup* jackd;
    static VirtualDisplay* xvfb;
    std::unique_ptr<ClickRecorder> recorder;
    std::vector<std::unique_ptr<ChildGroup>> copies;
};

juce::File* StandaloneOnJack::folder = nullptr;
std::string StandaloneOnJack::server, StandaloneOnJack::display;
ChildGroup* StandaloneOnJack::jackd = nullptr;
VirtualDisplay* StandaloneOnJack::xvfb = nullptr;

int firstAbove(const std::vector<float>& x, float threshold)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > threshold)
            return static_cast<int>(i);
    return -1;
}

// Gain at 1 kHz of the loop's low-cut and high-cut filters at their defaults (about 0.987).
double loopGainAt1kHz()
{
    LoopFilters filters;
    filters.prepare(rate);
    filters.update(120.0f, 7000.0f, rate);
    const auto z = std::polar(1.0, -2.0 * juce::MathConstants<double>::pi * 1000.0 / rate);
    auto gain = [&](const Biquad& f)
    {
        const double b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2;
        return std::abs((b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z));
    };
    return gain(filters.lowCut(0)) * gain(filters.highCut(0));
}

double energy(const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += static_cast<double>(x[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
    return sum;
}

int peakIn(const std::vector<float>& x, int from, int to)
{
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs(x[static_cast<size_t>(i)]) > std::abs(x[static_cast<size_t>(best)]))
            best = i;
    return best;
}
// One channel of a recorded take, measured against the click and the in-process render.
struct Take
{
    int onset = -1;         // recorded frame where the click starts
    bool dryIntact = false; // the click itself, sample for sample
    int echoAfter = 0;      // echo peak after click peak, in samples
    double echoLevel = 0.0; // echo energy over click energy, as an amplitude ratio
    double peakRatio = 0.0; // echo peak over click peak
    float worstDifference = 1.0f;

    bool matchesInProcess() const { return onset >= 0 && dryIntact && worstDifference < 1.0e-6f; }
};

Take analyse(const std::vector<float>& x, const std::vector<float>& click,
             const juce::AudioBuffer<float>& expected, int channel)
{
    constexpr int echoDelay = 14400;
    const int clickLength = static_cast<int>(click.size());
    const int frames = static_cast<int>(x.size());
    Take t;
    // Before the click everything is exactly silent, so its first non-zero sample places it.
    const int heard = firstAbove(x, 0.0f);
    if (heard < 0 || heard - firstAbove(click, 0.0f) + 2 * echoDelay + clickLength >= frames)
        return t;
    t.onset = heard - firstAbove(click, 0.0f);

    t.dryIntact = std::equal(click.begin(), click.end(), x.begin() + t.onset);

    // Position from the peaks; level from the energy of the whole burst, which does not depend on
    // where the samples fall on the 1 kHz wave.
    const int dryPeak = peakIn(x, t.onset, t.onset + clickLength);
    const int echoFrom = t.onset + echoDelay - 2 * period;
    const int echoTo = t.onset + echoDelay + clickLength + 2 * period;
    const int echoPeak = peakIn(x, echoFrom, echoTo);
    t.echoAfter = echoPeak - dryPeak;
    t.echoLevel = std::sqrt(energy(x, echoFrom, echoTo) / energy(x, t.onset, t.onset + clickLength));
    t.peakRatio = std::abs(x[static_cast<size_t>(echoPeak)]) / std::abs(x[static_cast<size_t>(dryPeak)]);

    t.worstDifference = 0.0f;
    for (int i = 0; t.onset + i < frames; ++i)
        t.worstDifference = std::max(t.worstDifference, std::abs(x[static_cast<size_t>(t.onset + i)] -
                                                                 expected.getSample(channel, i)));
    return t;
}
} // namespace

TEST_F(StandaloneOnJack, PlaysTheDryClickAndItsFirstEchoAtTheDefaultDelayAndMix)
{
    ASSERT_EQ(recorder->sampleRate(), 48000u);
    ASSERT_EQ(recorder->bufferSize(), static_cast<jack_nframes_t>(period));

    constexpr int frames = 48000;
    const auto click = toneBurst();
    const int clickLength = static_cast<int>(click.size());

    // What the processor makes of the click in process, in the standalone's block size.
    ProcessorHarness harness(2);
    harness.prepare(rate, period);
    auto input = silence(2, frames);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < clickLength; ++i)
            input.setSample(ch, i, click[static_cast<size_t>(i)]);
    const auto expected = harness.run(input);

    // A cycle the dummy driver had to skip on a loaded machine spoils a recording without saying
    // anything about VESK: such a take is repeated, with a fresh copy of the program.
    std::vector<Take> takes(2);
    for (int attempt = 1;; ++attempt)
    {
        ASSERT_NO_FATAL_FAILURE(startCopy());
        ASSERT_TRUE(recorder->connect(recorder->portName(-1).c_str(), "VESK:in_1"));
        ASSERT_TRUE(recorder->connect(recorder->portName(-1).c_str(), "VESK:in_2"));
        ASSERT_TRUE(recorder->connect("VESK:out_1", recorder->portName(0).c_str()));
        ASSERT_TRUE(recorder->connect("VESK:out_2", recorder->portName(1).c_str()));
        recorder->record(click, 2400, frames);
        ASSERT_TRUE(waitFor([&] { return recorder->finished(); }, 30.0)) << logs();

        for (int ch = 0; ch < 2; ++ch)
            takes[static_cast<size_t>(ch)] = analyse(recorder->channel(ch), click, expected, ch);
        const bool clean =
            std::all_of(takes.begin(), takes.end(), [](const Take& t) { return t.matchesInProcess(); });
        if (clean || recorder->xruns() == 0 || attempt == 3)
            break;
        std::cout << "[ again    ] JACK reported " << recorder->xruns() << " xruns during take " << attempt
                  << "\n";
        ASSERT_NO_FATAL_FAILURE(stopCopies());
    }

    // The default delay at the fallback tempo: 1/8 dotted at 150 BPM.
    constexpr int echoDelay = 14400;
    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE("channel " + std::to_string(ch));
        const auto& t = takes[static_cast<size_t>(ch)];
        ASSERT_GE(t.onset, 0) << "no sound came back; input muted or not connected?\n" << logs();
        EXPECT_TRUE(t.dryIntact) << "the dry click must come through untouched";
        EXPECT_NEAR(t.echoAfter, echoDelay, period);
        EXPECT_NEAR(t.echoLevel, 0.30 * loopGainAt1kHz(), 0.001);
        EXPECT_LT(t.worstDifference, 1.0e-6f)
            << "JACK reported " << recorder->xruns() << " xruns while recording";
        std::cout << "[ measured ] channel " << ch << ": click heard at recorded frame " << t.onset
                  << ", echo peak " << t.echoAfter << " samples after the click peak, at " << t.echoLevel
                  << " of its level (energy; peaks " << t.peakRatio
                  << "), largest difference from the in-process"
                  << " render " << t.worstDifference << ", xruns " << recorder->xruns() << "\n";
    }
}

TEST_F(StandaloneOnJack, SeveralCopiesRunAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startCopy());
    ASSERT_NO_FATAL_FAILURE(startCopy());
    EXPECT_EQ(recorder->countPorts("^VESK.*:in_1$"), 2);
    EXPECT_EQ(recorder->countPorts("^VESK.*:out_1$"), 2);
}
