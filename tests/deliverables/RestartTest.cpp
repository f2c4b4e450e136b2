// A restart of the audio as each deliverable meets one: the LV2 plug-in deactivated and activated
// by its host, the VST3 plug-in set inactive and active again, the CLAP plug-in reset by its host
// or deactivated and activated, the standalone program's audio device stopped and started. From
// the restart on the delay is what a new instance prepared with the same values makes: nothing of
// what played before comes back.
#include "AudioFiles.h"
#include "HostProcess.h"
#include "Lv2Programs.h"
#include "ParameterSettings.h"
#include "ProcessorHarness.h"
#ifdef VESK_CLAP_BUNDLE
#include "ClapPrograms.h"
#endif

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr int restartAt = 48000; // 1 s, a block boundary
constexpr int length = 2 * restartAt + restartAt / 2;
constexpr int burstAt = restartAt + restartAt / 2;

// A long tail that a restart must stop: 300 ms, feedback 90 %, wet only.
const std::pair<const char*, float> settings[] = {{ParameterIds::sync, 0.0f},
                                                  {ParameterIds::timems, 300.0f},
                                                  {ParameterIds::feedback, 90.0f},
                                                  {ParameterIds::mix, 100.0f}};

// Noise until the restart, then silence with one decaying burst half a second later.
juce::AudioBuffer<float> input()
{
    juce::Random random(23);
    auto audio = silence(2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < restartAt; ++i)
            audio.setSample(ch, i, random.nextFloat() - 0.5f);
    for (int i = 0; i < 3000; ++i)
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample(ch, burstAt + i, (random.nextFloat() * 1.6f - 0.8f) * (1.0f - i / 3000.0f));
    return audio;
}

juce::AudioBuffer<float> fromRestartOn(const juce::AudioBuffer<float>& audio)
{
    juce::AudioBuffer<float> part(audio.getNumChannels(), audio.getNumSamples() - restartAt);
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        part.copyFrom(ch, 0, audio, ch, restartAt, part.getNumSamples());
    return part;
}

juce::String number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

juce::AudioBuffer<float> readOutput(const juce::File& file)
{
    auto read = readAudioFile(file);
    return read ? read->samples : juce::AudioBuffer<float>();
}

// The LV2 plug-in in the console host on lilv, deactivated and activated between two blocks.
juce::AudioBuffer<float> throughLv2(const juce::AudioBuffer<float>& in)
{
    const TempFolder temp;
    if (!writeWavFile(temp.file("in.wav"), in, rate))
        return {};
    juce::StringArray args{"process",           VESK_LV2_URI,
                           temp.path("in.wav"), temp.path("out.wav"),
                           "--block",           juce::String(blockSize),
                           "--reactivate",      juce::String(restartAt / rate)};
    for (const auto& [id, value] : settings)
        args.addArray({"--set", juce::String(id) + "=" + number(value)});
    const auto run = runLv2Host(args);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(assertionLines(run.errors), juce::StringArray()) << run.errors;
    return readOutput(temp.file("out.wav"));
}

// The VST3 plug-in in the console host on the framework's VST3 hosting: setActive(false), then
// setActive(true), between two blocks.
juce::AudioBuffer<float> throughVst3(const juce::AudioBuffer<float>& in)
{
    const TempFolder temp;
    if (!writeWavFile(temp.file("in.wav"), in, rate))
        return {};
    juce::StringArray args{
        "process", VESK_VST3_BUNDLE,        temp.path("in.wav"), temp.path("out.wav"),
        "--block", juce::String(blockSize), "--reactivate",      juce::String(restartAt / rate)};
    const DelayProcessor names;
    for (const auto& [id, value] : settings)
    {
        auto* p = names.parameters.getParameter(id);
        args.addArray({"--set", p->getName(1024) + "=" + number(p->convertTo0to1(value))});
    }
    const auto run = runHost(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(assertionText(run.json), "");
    return readOutput(temp.file("out.wav"));
}

#ifdef VESK_CLAP_BUNDLE
// The CLAP plug-in in the console CLAP host: `restart` (its reset, or a deactivation and an
// activation) between two blocks.
juce::AudioBuffer<float> throughClap(const juce::AudioBuffer<float>& in, const char* restart)
{
    const TempFolder temp;
    if (!writeWavFile(temp.file("in.wav"), in, rate))
        return {};
    juce::StringArray args{
        temp.path("in.wav"),           temp.path("out.wav"), "--block", juce::String(blockSize), restart,
        juce::String(restartAt / rate)};
    for (const auto& [id, value] : settings)
        args.addArray({"--set", juce::String(id) + "=" + number(value)});
    const auto run = runClapHost("process", args);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(assertionsBeyondTheWrappers(run.errors), juce::StringArray()) << run.errors;
    return readOutput(temp.file("out.wav"));
}
#endif

// What the standalone program hears from its sound card, which these machines do not have: a
// device of the test's own that hands the framework's player (the one the program runs the
// processor in) its blocks, and is stopped and started again as a device restart does.
class TestDevice final : public juce::AudioIODevice
{
public:
    TestDevice() : juce::AudioIODevice("test", "test") {}
    juce::StringArray getOutputChannelNames() override { return {"1", "2"}; }
    juce::StringArray getInputChannelNames() override { return {"1", "2"}; }
    juce::Array<double> getAvailableSampleRates() override { return {rate}; }
    juce::Array<int> getAvailableBufferSizes() override { return {blockSize}; }
    int getDefaultBufferSize() override { return blockSize; }
    juce::String open(const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start(juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 3; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
};

juce::AudioBuffer<float> throughPlayer(const juce::AudioBuffer<float>& in)
{
    DelayProcessor processor;
    for (const auto& [id, value] : settings)
        setPlainValue(processor.parameters, id, value);
    juce::AudioProcessorPlayer player;
    player.setProcessor(&processor);
    TestDevice device;
    player.audioDeviceAboutToStart(&device);

    juce::AudioBuffer<float> out(2, in.getNumSamples());
    for (int start = 0; start < in.getNumSamples(); start += blockSize)
    {
        if (start == restartAt)
        {
            player.audioDeviceStopped();
            player.audioDeviceAboutToStart(&device);
        }
        const float* ins[] = {in.getReadPointer(0, start), in.getReadPointer(1, start)};
        float* outs[] = {out.getWritePointer(0, start), out.getWritePointer(1, start)};
        player.audioDeviceIOCallbackWithContext(ins, 2, outs, 2, blockSize, {});
    }
    player.audioDeviceStopped();
    player.setProcessor(nullptr);
    return out;
}

struct RestartCase
{
    const char* name;
    std::function<juce::AudioBuffer<float>(const juce::AudioBuffer<float>&)> run;
};

void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class Restart : public testing::TestWithParam<RestartCase>
{
};

TEST_P(Restart, StartsFromSilenceAsANewInstanceWithTheSameValues)
{
    const auto in = input();

    // Without a restart the tail of the noise rings on loud.
    ProcessorHarness uninterrupted(2);
    for (const auto& [id, value] : settings)
        uninterrupted.set(id, value);
    uninterrupted.prepare(rate, blockSize);
    const auto ringing = uninterrupted.run(in);
    ASSERT_GT(ringing.getMagnitude(restartAt, burstAt - restartAt), 0.3f);

    // A new instance prepared with the same values, given what comes after the restart.
    ProcessorHarness fresh(2);
    for (const auto& [id, value] : settings)
        fresh.set(id, value);
    fresh.prepare(rate, blockSize);
    const auto expected = fresh.run(fromRestartOn(in));

    const auto out = GetParam().run(in);
    ASSERT_EQ(out.getNumChannels(), 2);
    ASSERT_EQ(out.getNumSamples(), length);
    EXPECT_GT(out.getMagnitude(restartAt - 4800, 4800), 0.3f)
        << "the noise and its echoes before the restart";
    // Silence after the restart gives silence, below -120 dBFS.
    EXPECT_LT(out.getMagnitude(restartAt, burstAt - restartAt), 1.0e-6f);
    const auto after = fromRestartOn(out);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < after.getNumSamples(); ++i)
            ASSERT_EQ(after.getSample(ch, i), expected.getSample(ch, i))
                << "channel " << ch << ", sample " << i;
}

const RestartCase restartCases[] = {
    {"Lv2DeactivatedAndActivatedByItsHost", throughLv2},
    {"Vst3SetInactiveAndActive", throughVst3},
#ifdef VESK_CLAP_BUNDLE
    {"ClapResetByItsHost", [](const juce::AudioBuffer<float>& in) { return throughClap(in, "--reset"); }},
    {"ClapDeactivatedAndActivated",
     [](const juce::AudioBuffer<float>& in) { return throughClap(in, "--reactivate"); }},
#endif
    {"StandaloneDeviceStoppedAndStarted", throughPlayer},
};

INSTANTIATE_TEST_SUITE_P(Deliverables, Restart, testing::ValuesIn(restartCases),
                         [](const testing::TestParamInfo<RestartCase>& test)
                         { return std::string(test.param.name); });
