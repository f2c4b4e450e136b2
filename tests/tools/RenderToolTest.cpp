// vesk-render as a user runs it: a real process, real files.
#include "AudioFiles.h"
#include "ProcessorHarness.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
struct Run
{
    int exitCode;
    juce::String output;
};

Run runRender(const juce::StringArray& args)
{
    juce::StringArray command{VESK_RENDER_BIN};
    command.addArray(args);
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {-1, "could not start"};
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    return {static_cast<int>(process.getExitCode()), output};
}

void writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, int bits = 32)
{
    ASSERT_TRUE(writeWavFile(file, audio, rate, bits));
}

AudioFile readAudio(const juce::File& file)
{
    return readAudioFile(file).value_or(AudioFile{});
}

juce::AudioBuffer<float> phrase(int channels, int length)
{
    juce::Random random(5);
    auto b = silence(channels, length);
    for (int start : {0, 9000, 21000})
        for (int i = 0; i < 2000 && start + i < length; ++i)
            for (int ch = 0; ch < channels; ++ch)
                b.setSample(ch, start + i,
                            (random.nextFloat() - 0.5f) * (1.0f - static_cast<float>(i) / 2000.0f));
    return b;
}

class RenderTool : public testing::Test
{
protected:
    juce::TemporaryFile folderName;
    juce::File dir = folderName.getFile();
    void SetUp() override { ASSERT_TRUE(dir.createDirectory()); }
    void TearDown() override { dir.deleteRecursively(); }
    juce::File file(const char* name) const { return dir.getChildFile(name); }
};
} // namespace

TEST_F(RenderTool, RendersExactlyWhatTheProcessorProducesInProcess)
{
    const auto in = phrase(2, 30000);
    writeWav(file("in.wav"), in, 44100.0);

    const auto run = runRender({file("in.wav").getFullPathName(), file("out.wav").getFullPathName(), "--set",
                                "feedback=70", "--set", "time=1/16D", "--set", "pingpong=1", "--set",
                                "drive=25", "--bpm", "133", "--block", "300", "--tail", "1.5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    ProcessorHarness h;
    h.set(ParameterIds::feedback, 70);
    h.set(ParameterIds::time, 3);
    h.set(ParameterIds::pingpong, 1);
    h.set(ParameterIds::drive, 25);
    h.setTempo(133.0);
    h.prepare(44100.0, 300);
    juce::AudioBuffer<float> padded(2, 30000 + static_cast<int>(1.5 * 44100));
    padded.clear();
    padded.copyFrom(0, 0, in, 0, 0, 30000);
    padded.copyFrom(1, 0, in, 1, 0, 30000);
    const auto expected = h.run(padded);

    const auto out = readAudio(file("out.wav"));
    EXPECT_EQ(out.sampleRate, 44100.0);
    EXPECT_EQ(out.bitsPerSample, 32);
    ASSERT_EQ(out.samples.getNumSamples(), expected.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ(out.samples.getSample(ch, i), expected.getSample(ch, i)) << ch << ":" << i;
}

TEST_F(RenderTool, MonoInMonoOutRingsOutAndReportsJson)
{
    writeWav(file("mono.wav"), phrase(1, 30000), 48000.0, 16);
    const auto run = runRender({file("mono.wav").getFullPathName(), file("m.wav").getFullPathName(), "--bits",
                                "24", "--bpm", "120", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto out = readAudio(file("m.wav"));
    EXPECT_EQ(out.samples.getNumChannels(), 1);
    EXPECT_EQ(out.bitsPerSample, 24);
    EXPECT_GT(out.samples.getNumSamples(), 30000 + 18000) << "echoes ring out past the input";
    EXPECT_LT(out.samples.getNumSamples(), 30000 + 10 * 48000 + 512) << "but not past the 10 s tail";

    const auto json = juce::JSON::parse(run.output.fromFirstOccurrenceOf("{", true, false));
    EXPECT_FLOAT_EQ(static_cast<float>(json["bpm"]), 120.0f);
    EXPECT_NEAR(static_cast<double>(json["delay_ms"]), 375.0, 1e-3);
    EXPECT_EQ(static_cast<int>(json["onset_count"]), 3);
    EXPECT_EQ(static_cast<int>(json["channels"]), 1);
}

TEST_F(RenderTool, RefusesBadRequestsWithExitCode2AndLeavesNoFileBehind)
{
    writeWav(file("in.wav"), phrase(2, 4000), 48000.0);
    writeWav(file("three.wav"), phrase(3, 4000), 48000.0);
    file("text.wav").replaceWithText("not audio");
    file("blocker").replaceWithText("a file, not a folder");
    const auto in = file("in.wav").getFullPathName();
    const auto out = file("out.wav").getFullPathName();

    const struct
    {
        juce::StringArray args;
        const char* message;
    } cases[] = {
        {{in, out, "--set", "feedbak=50"}, "unknown parameter 'feedbak'"},
        {{in, out, "--set", "feedback=150"}, "out of range"},
        {{in, out, "--set", "mix=lots"}, "takes a number"},
        {{in, out, "--set", "time=1/5"}, "takes an index 0-11"},
        {{in, out, "--set", "sync=2"}, "takes 0 or 1"},
        {{file("missing.wav").getFullPathName(), out}, "input file not found"},
        {{file("text.wav").getFullPathName(), out}, "not a readable WAV or AIFF file"},
        {{file("three.wav").getFullPathName(), out}, "3 channels"},
        {{in, in}, "output is the input file"},
        {{in, file("blocker").getChildFile("x.wav").getFullPathName()}, "cannot write output"},
        {{in, out, "--bits", "12"}, "--bits takes 16, 24 or 32"},
        {{in, out, "--block", "0"}, "--block takes a number"},
        {{in}, "expected an INPUT and an OUTPUT"},
        {{in, out, "--loud"}, "unknown option --loud"},
    };

    const auto before = dir.findChildFiles(juce::File::findFiles, false).size();
    for (const auto& c : cases)
    {
        const auto run = runRender(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(run.output.contains(c.message)) << run.output;
        EXPECT_EQ(run.output.trim().indexOfChar('\n'), -1) << "one line: " << run.output;
        EXPECT_EQ(dir.findChildFiles(juce::File::findFiles, false).size(), before) << c.message;
    }
    EXPECT_EQ(readAudio(file("in.wav")).samples.getNumSamples(), 4000) << "the input is untouched";
}

TEST_F(RenderTool, TakesFileNamesInAnyScript)
{
    // Accented and non-Latin names are common in users' music folders; on Windows they reach the
    // program only through the wide command line.
    const auto in = dir.getChildFile(juce::String::fromUTF8(u8"Gitarre \u00fcben.wav"));
    const auto out = dir.getChildFile(juce::String::fromUTF8(u8"\u30c6\u30fc\u30d7 \u00e9cho.wav"));
    writeWav(in, phrase(2, 4000), 48000.0);

    const auto run = runRender({in.getFullPathName(), out.getFullPathName(), "--tail", "0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readAudio(out).samples.getNumSamples(), 4000 + 24000);
}
