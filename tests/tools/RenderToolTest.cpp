// vesk-render as a user runs it: a real process, real files.
#include "AudioFiles.h"
#include "ProcessorHarness.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <utility>
#include <vector>
#if !JUCE_WINDOWS
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// What one finished render leaves for a test to look at, besides its files.
struct Run
{
    // -1 when the process could not be started, otherwise the tool's own exit code.
    int exitCode;
    // Standard output and standard error merged, so warnings, errors and JSON are all found here.
    juce::String output;
};

// Starts the tool with args, collects what it prints and waits for its end. Tests check exitCode
// first and print output with it, so a failed run explains itself.
Run runRender(const juce::StringArray& args)
{
    juce::StringArray command{VESK_RENDER_BIN};
    command.addArray(args);
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {-1, "could not start"};
    // Read before waiting, or a child with a full pipe would block and never finish.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    return {static_cast<int>(process.getExitCode()), output};
}

// Returns void because ASSERT needs that. A failed write marks the test as failed but leaves just
// this helper, so the caller runs on.
void writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, int bits = 32)
{
    ASSERT_TRUE(writeWavFile(file, audio, rate, bits));
}

// Gives a default AudioFile when the file cannot be read, so a missing output shows up as a wrong
// length or format in the caller's checks and not as access to an empty optional.
AudioFile readAudio(const juce::File& file)
{
    return readAudioFile(file).value_or(AudioFile{});
}

// Three bursts of noise, each 2000 frames long and fading linearly from at most 0.5 to nothing,
// with silence between them. The fixed seed makes every call with the same arguments give the same
// audio. A short length drops what does not fit: at 4000 frames only the burst at 0 remains,
// because the next would start at 9000.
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

// Bytes of a hand-made file, for headers no writer would make.
struct Bytes
{
    // The bytes so far, in file order; the methods below append to it and return the object so
    // that calls can be chained.
    juce::MemoryBlock block;
    // Keeps the low 8 bits, so callers can pass a shifted word without masking it first.
    Bytes& byte(int v)
    {
        const auto c = static_cast<char>(v & 0xff);
        block.append(&c, 1);
        return *this;
    }
    // Appends exactly four characters, the length of a chunk name, without the terminating zero. A
    // shorter string than that must not be passed.
    Bytes& text(const char* s)
    {
        block.append(s, 4);
        return *this;
    }
    // Lowest byte first, as RIFF files store numbers: le(40, 4) appends 28 00 00 00 in hex. The
    // size may be at most 4, the width of v, since a larger shift is undefined.
    Bytes& le(juce::uint32 v, int size)
    {
        for (int i = 0; i < size; ++i)
            byte(static_cast<int>(v >> (8 * i)));
        return *this;
    }
    // Highest byte first, as AIFF files store numbers: be(18, 4) appends 00 00 00 12 in hex. The
    // same limit of 4 bytes applies.
    Bytes& be(juce::uint32 v, int size)
    {
        for (int i = size - 1; i >= 0; --i)
            byte(static_cast<int>(v >> (8 * i)));
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            byte(0);
        return *this;
    }
    Bytes& raw(const void* data, size_t n)
    {
        block.append(data, n);
        return *this;
    }
    Bytes& raw(const Bytes& other) { return raw(other.block.getData(), other.block.getSize()); }
    size_t size() const { return block.getSize(); }
    void writeTo(const juce::File& f) const { f.replaceWithData(block.getData(), block.getSize()); }
};

// Describes a WAV file field by field. The defaults give a consistent file: 4000 bytes of 16-bit
// stereo PCM, which is 1000 frames at 48 kHz. A test changes the one thing it is about, and fields
// left at -1 are worked out to match the rest.
struct WavHeader
{
    int tag = 1, channels = 2, bits = 16;
    juce::uint32 rate = 48000;
    int blockAlign = -1;            // -1: channels x bits / 8
    // 64 bits wide so that the largest 32-bit claim, 0xffffffff, stays distinct from the -1 that
    // means a derived value.
    juce::int64 dataSizeField = -1; // -1: the bytes that follow
    // The bytes really written, whatever dataSizeField claims.
    size_t dataBytes = 4000;
    bool dataFirst = false;
    juce::int64 riffSizeField = -1;   // -1: what the file holds
    juce::int64 byteRateField = -1;   // -1: rate x frame size
    juce::int64 extensibleExtra = -1; // 0 or more: WAVE_FORMAT_EXTENSIBLE claiming these extra bytes
};

// Builds the format and data chunks apart, then joins them behind the RIFF header, because their
// order and their claimed sizes can both be changed. A non-null samples must point to at least
// dataBytes bytes; null writes zeros.
void writeWavBytes(const juce::File& f, const WavHeader& h, const void* samples = nullptr)
{
    // Integer division: 2 channels of 16 bits give 4 bytes per frame, but 2 of 7 bits would give
    // 1, so depths that are not whole bytes may need blockAlign set.
    const int align = h.blockAlign >= 0 ? h.blockAlign : h.channels * h.bits / 8;
    const bool extensible = h.extensibleExtra >= 0;
    Bytes format;
    // The chunk size says what is really written, 16 bytes or 40 for the extensible form, even if
    // extensibleExtra claims something else. In that form the real format code moves into the GUID
    // further down.
    format.text("fmt ")
        .le(extensible ? 40 : 16, 4)
        .le(extensible ? 0xfffe : static_cast<juce::uint32>(h.tag), 2)
        .le(static_cast<juce::uint32>(h.channels), 2);
    // The byte rate is normally the rate times the frame size, such as 48000 x 4 = 192000.
    format.le(h.rate, 4)
        .le(h.byteRateField >= 0 ? static_cast<juce::uint32>(h.byteRateField)
                                 : h.rate * static_cast<juce::uint32>(align),
            4)
        .le(static_cast<juce::uint32>(align), 2);
    format.le(static_cast<juce::uint32>(h.bits), 2);
    if (extensible)
    {
        // Extra bytes, valid bits, channel mask, then the sub-format GUID: the format code first.
        format.le(static_cast<juce::uint32>(h.extensibleExtra), 2)
            .le(static_cast<juce::uint32>(h.bits), 2)
            .le(3, 4);
        // These 10 bytes and the 6 from the loop make the 16 of the GUID. With the 24 bytes before
        // them they fill the 40 that the chunk size announced.
        format.le(static_cast<juce::uint32>(h.tag), 2).le(0, 4).le(0x0010, 2).le(0x0080, 2);
        for (const int b : {0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71})
            format.byte(b);
    }
    Bytes data;
    // The claimed size and the bytes that follow are set separately, which is how a header can
    // promise more than the file holds.
    data.text("data").le(static_cast<juce::uint32>(
                             h.dataSizeField >= 0 ? h.dataSizeField : static_cast<juce::int64>(h.dataBytes)),
                         4);
    if (samples != nullptr)
        data.raw(samples, h.dataBytes);
    else
        data.zeros(h.dataBytes);

    Bytes file;
    // The RIFF size counts everything after its own field: 4 for "WAVE" plus both chunks with
    // their 8-byte headers. The defaults give 4 + 24 + 4008 = 4036.
    const auto riffSize =
        h.riffSizeField >= 0 ? h.riffSizeField : static_cast<juce::int64>(4 + format.size() + data.size());
    file.text("RIFF").le(static_cast<juce::uint32>(riffSize), 4).text("WAVE");
    file.raw(h.dataFirst ? data : format).raw(h.dataFirst ? format : data);
    file.writeTo(f);
}

// An AIFF (or AIFF-C with `compression`) of 16-bit stereo at `rate`, claiming `claimedFrames`.
void writeAiffBytes(const juce::File& f, double rate, juce::uint32 claimedFrames, size_t soundBytes,
                    const char* compression = nullptr, int bits = 16, int channels = 2,
                    juce::int64 formSizeField = -1)
{
    // The COMM chunk holds 18 bytes: channels 2, frames 4, bits 2 and the rate 10. A compression
    // code adds 4 to make 22.
    Bytes comm;
    comm.text("COMM").be(compression != nullptr ? 22 : 18, 4).be(static_cast<juce::uint32>(channels), 2);
    comm.be(claimedFrames, 4).be(static_cast<juce::uint32>(bits), 2);
    int exponent = 0;
    // AIFF stores the rate as an 80-bit extended float, built here by hand. For 48000, frexp gives
    // 0.732421875 and an exponent of 16.
    const double mantissa = std::frexp(rate, &exponent); // rate = mantissa * 2^exponent, 0.5 <= mantissa < 1
    // The exponent has a bias of 16383, and the format wants a mantissa from 1 up to 2 where frexp
    // gives half that, hence the -1: 48000 is stored with 16383 + 16 - 1 = 16398.
    comm.be(static_cast<juce::uint32>(16383 + exponent - 1), 2);
    // Scaling by 2^64 puts the leading 1 in the top bit, which this format stores explicitly. For
    // 48000 the upper half becomes 0xBB800000 and the lower half 0.
    const auto m = static_cast<juce::uint64>(std::ldexp(mantissa, 64));
    comm.be(static_cast<juce::uint32>(m >> 32), 4).be(static_cast<juce::uint32>(m & 0xffffffff), 4);
    if (compression != nullptr)
        comm.text(compression);
    Bytes ssnd;
    // The 8 extra bytes are the offset and block size fields, both zero. The sound is written as
    // silence at the very end of the file, where tests can overwrite it with real samples.
    ssnd.text("SSND").be(static_cast<juce::uint32>(8 + soundBytes), 4).zeros(8).zeros(soundBytes);
    Bytes file;
    file.text("FORM").be(
        static_cast<juce::uint32>(
            formSizeField >= 0 ? formSizeField : static_cast<juce::int64>(4 + comm.size() + ssnd.size())),
        4);
    file.text(compression != nullptr ? "AIFC" : "AIFF").raw(comm).raw(ssnd);
    file.writeTo(f);
}

// Gives each test an empty folder of its own. Several tests count the files in it to notice
// leftovers, so nothing else may be written there.
class RenderTool : public testing::Test
{
protected:
    juce::TemporaryFile folderName;
    // Reads folderName, so it has to be declared after it.
    juce::File dir = folderName.getFile();
    void SetUp() override { ASSERT_TRUE(dir.createDirectory()); }
    void TearDown() override { dir.deleteRecursively(); }
    juce::File file(const char* name) const { return dir.getChildFile(name); }
};
} // namespace

// Runs the same phrase with the same settings through the tool and through a processor in this
// process, and demands equal samples. It therefore covers the tool's parsing, block handling, tail
// and file writing, and leaves the sound itself to the processor.
TEST_F(RenderTool, RendersExactlyWhatTheProcessorProducesInProcess)
{
    // With the plain saturator and with the oversampled one, which sounds different.
    const auto in = phrase(2, 30000);
    writeWav(file("in.wav"), in, 44100.0);
    std::vector<juce::AudioBuffer<float>> rendered;
    for (const bool highQuality : {false, true})
    {
        // Names the pass in any failure below, since both passes run the same assertions.
        SCOPED_TRACE(highQuality ? "high-quality saturation" : "plain saturation");
        juce::StringArray args{file("in.wav").getFullPathName(),
                               file("out.wav").getFullPathName(),
                               "--set",
                               "feedback=70",
                               "--set",
                               "time=1/16D",
                               "--set",
                               "pingpong=1",
                               "--set",
                               "drive=25",
                               "--bpm",
                               "133",
                               "--block",
                               "300",
                               "--tail",
                               "1.5"};
        if (highQuality)
            args.add("--hq-saturation");
        const auto run = runRender(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;

        ProcessorHarness h;
        h.set(ParameterIds::feedback, 70);
        // The index of the choice that the arguments spell as 1/16D.
        h.set(ParameterIds::time, 3);
        h.set(ParameterIds::pingpong, 1);
        h.set(ParameterIds::drive, 25);
        h.setTempo(133.0);
        h.processor.setHighQualitySaturation(highQuality);
        // Rate and block size have to match the input file and --block 300, or the two renders
        // would not be run alike.
        h.prepare(44100.0, 300);
        // The tool's tail is silence fed in after the input: 1.5 s at 44100 Hz is 66150 frames, so
        // the buffer has 96150.
        juce::AudioBuffer<float> padded(2, 30000 + static_cast<int>(1.5 * 44100));
        padded.clear();
        padded.copyFrom(0, 0, in, 0, 0, 30000);
        padded.copyFrom(1, 0, in, 1, 0, 30000);
        const auto expected = h.run(padded);

        const auto out = readAudio(file("out.wav"));
        EXPECT_EQ(out.sampleRate, 44100.0);
        EXPECT_EQ(out.bitsPerSample, 32);
        // Has to be an ASSERT, because the loop below indexes both buffers by the expected length.
        ASSERT_EQ(out.samples.getNumSamples(), expected.getNumSamples());
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_EQ(out.samples.getSample(ch, i), expected.getSample(ch, i)) << ch << ":" << i;
        // Kept to compare the two passes after the loop.
        rendered.push_back(out.samples);
    }
    // The largest difference on the left channel between the two saturators. Without this check, a
    // switch that did nothing in tool and processor alike would still pass the comparisons above.
    float apart = 0.0f;
    for (int i = 0; i < rendered[0].getNumSamples(); ++i)
        apart = std::max(apart, std::abs(rendered[0].getSample(0, i) - rendered[1].getSample(0, i)));
    EXPECT_GT(apart, 0.0f) << "--hq-saturation reaches the saturator";
}

TEST_F(RenderTool, WithTheDrySignalOffAClickComesBackAsItsFirstEchoAlone)
{
    // VESK on a send: MIX 100, no feedback, the dry signal off. The click itself must not come
    // out, only its echo, 1/8 dotted at the fallback tempo (14400 samples) later.
    auto click = silence(2, 4800);
    // One non-zero frame per channel, at frame 100, so whatever else appears in the output was
    // made by the processor.
    for (int ch = 0; ch < 2; ++ch)
        click.setSample(ch, 100, 0.8f);
    writeWav(file("click.wav"), click, 48000.0);
    const auto run = runRender({file("click.wav").getFullPathName(), file("send.wav").getFullPathName(),
                                "--set", "dry=0", "--set", "mix=100", "--set", "feedback=0", "--tail", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto out = readAudio(file("send.wav"));
    // The input plus --tail 1, which is 48000 frames at this rate.
    ASSERT_EQ(out.samples.getNumSamples(), 4800 + 48000);
    // 14400 frames are 0.3 s at 48 kHz. A dotted eighth is three quarters of a beat, so a beat
    // lasts 0.4 s, which is 150 BPM.
    constexpr int echo = 100 + 14400;
    for (int ch = 0; ch < 2; ++ch)
    {
        // Covers frames 0 to 14491, the click's own position included. The margin of 8 frames
        // leaves room for an echo that begins slightly early.
        EXPECT_EQ(out.samples.getMagnitude(ch, 0, echo - 8), 0.0f) << "no dry click";
        // Looks at the 200 frames from 14492 on. The limit is far below the click's 0.8 because
        // the filters spread and lower the peak.
        EXPECT_GT(out.samples.getMagnitude(ch, echo - 8, 200), 0.1f)
            << "the first echo, through the loop filters";
        // From 4800 frames after the echo to the end, so its filter ringing has 0.1 s to fade. A
        // second echo at 28900 would fall in this range.
        EXPECT_LT(out.samples.getMagnitude(ch, echo + 4800, out.samples.getNumSamples() - echo - 4800), 1e-6f)
            << "and nothing after it";
    }
}

TEST_F(RenderTool, MonoInMonoOutRingsOutAndReportsJson)
{
    // One channel at 16 bits, so the 24-bit mono output below shows that the channel count follows
    // the input and the depth follows --bits.
    writeWav(file("mono.wav"), phrase(1, 30000), 48000.0, 16);
    const auto run = runRender({file("mono.wav").getFullPathName(), file("m.wav").getFullPathName(), "--bits",
                                "24", "--bpm", "120", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto out = readAudio(file("m.wav"));
    EXPECT_EQ(out.samples.getNumChannels(), 1);
    EXPECT_EQ(out.bitsPerSample, 24);
    // 18000 frames are one delay of 375 ms at 48 kHz, so the output must run at least that long
    // after the input.
    EXPECT_GT(out.samples.getNumSamples(), 30000 + 18000) << "echoes ring out past the input";
    // No --tail is given, so the render chooses its own end. The 512 frames are slack on top of
    // the 10 s limit.
    EXPECT_LT(out.samples.getNumSamples(), 30000 + 10 * 48000 + 512) << "but not past the 10 s tail";

    // Starts at the first brace, because the captured text may hold other output before the JSON.
    const auto json = juce::JSON::parse(run.output.fromFirstOccurrenceOf("{", true, false));
    EXPECT_FLOAT_EQ(static_cast<float>(json["bpm"]), 120.0f);
    // A dotted eighth at 120 BPM: a beat is 500 ms, and three quarters of it are 375 ms.
    EXPECT_NEAR(static_cast<double>(json["delay_ms"]), 375.0, 1e-3);
    // One onset for each burst of the phrase.
    EXPECT_EQ(static_cast<int>(json["onset_count"]), 3);
    EXPECT_EQ(static_cast<int>(json["channels"]), 1);
}

// First writes a set of unusable inputs, then runs a table of requests that must all fail in the
// same way: exit code 2, a single line that names the problem, and no new file in the folder.
TEST_F(RenderTool, RefusesBadRequestsWithExitCode2AndLeavesNoFileBehind)
{
    writeWav(file("in.wav"), phrase(2, 4000), 48000.0);
    writeWav(file("three.wav"), phrase(3, 4000), 48000.0);
    file("text.wav").replaceWithText("not audio");
    file("blocker").replaceWithText("a file, not a folder");

    // Damaged and hostile headers.
    auto wav = [&](const char* name, auto change)
    {
        // Starts from fresh defaults each time, so a change made for one file does not carry over
        // to the next.
        WavHeader h;
        change(h);
        writeWavBytes(file(name), h);
    };
    wav("rate-1e9.wav", [](WavHeader& h) { h.rate = 1000000000; });
    wav("rate-7.wav", [](WavHeader& h) { h.rate = 7; });
    // Claims 2147483647 bytes while the default 4000 are written.
    wav("claims-2gb.wav", [](WavHeader& h) { h.dataSizeField = 0x7fffffff; });
    wav("claims-4gb.wav", [](WavHeader& h) { h.dataSizeField = 0xffffffff; });
    wav("data-first.wav", [](WavHeader& h) { h.dataFirst = true; });
    // The other fields stay at 2 channels of 16 bits, which need 4 bytes per frame, so 3
    // contradicts them.
    wav("block-align.wav", [](WavHeader& h) { h.blockAlign = 3; });
    // Sets the frame size by hand, because 2 x 7 / 8 would round down to 1.
    wav("pcm-7.wav", [](WavHeader& h) { h.bits = 7, h.blockAlign = 2, h.channels = 2; });
    // The derived frame size of 3 bytes agrees with 2 channels of 12 bits, so the depth itself is
    // left to be refused.
    wav("pcm-12.wav", [](WavHeader& h) { h.bits = 12; });
    wav("float-16.wav", [](WavHeader& h) { h.tag = 3; });
    wav("adpcm.wav", [](WavHeader& h) { h.tag = 2; });
    // The derived frame size would be 131070, too large for its 16-bit field, so it is fixed at 0.
    wav("65535-channels.wav", [](WavHeader& h) { h.channels = 65535, h.blockAlign = 0; });
    {
        WavHeader h;
        // 400 frames of 8 bytes each, which matches the 800 floats below.
        h.tag = 3, h.bits = 32, h.dataBytes = 8 * 400;
        std::vector<float> samples(800, 0.1f);
        // Interleaved stereo: index 201 is 100 x 2 + 1. At 48 kHz frame 100 lies at 0.00208 s,
        // which the message rounds to 0.002 s.
        samples[201] = std::numeric_limits<float>::quiet_NaN(); // frame 100, right channel
        writeWavBytes(file("nan.wav"), h, samples.data());
        // Clears the NaN first, or the second file would hold two bad samples and its message
        // could name either.
        std::fill(samples.begin(), samples.end(), 0.1f);
        samples[14] = -std::numeric_limits<float>::infinity(); // frame 7, left channel
        writeWavBytes(file("inf.wav"), h, samples.data());
    }
    {
        Bytes rf64;
        rf64.text("RF64").le(0xffffffff, 4).text("WAVE").text("ds64").le(28, 4).zeros(28);
        rf64.writeTo(file("rf64.wav"));
        Bytes cut;
        // The format chunk promises 16 bytes, but the file ends after 4 of them.
        cut.text("RIFF").le(100, 4).text("WAVE").text("fmt ").le(16, 4).le(1, 2).le(2, 2);
        cut.writeTo(file("cut-header.wav"));
        Bytes noData;
        // A complete format chunk with nothing behind it. The RIFF size of 28 is correct, 4 + 24,
        // so the absent data chunk is the one thing wrong.
        noData.text("RIFF").le(28, 4).text("WAVE").text("fmt ").le(16, 4).le(1, 2).le(2, 2).le(48000, 4);
        noData.le(192000, 4).le(4, 2).le(16, 2);
        noData.writeTo(file("no-data.wav"));
    }
    writeAiffBytes(file("rate-100.aiff"), 100.0, 1000, 4000);
    // 4000 bytes at 4 bytes per frame hold 1000 frames, a hundredth of the 100000 claimed.
    writeAiffBytes(file("claims-frames.aiff"), 48000.0, 100000, 4000);
    writeAiffBytes(file("ulaw.aifc"), 48000.0, 1000, 4000, "ulaw");
    {
        juce::MemoryBlock thirty;
        file("claims-frames.aiff").loadFileAsData(thirty);
        // 30 bytes are the 12 of the FORM header, the 8 of the COMM header and 10 of the 18 that
        // COMM promises.
        file("30-bytes.aiff").replaceWithData(thirty.getData(), 30);
    }
    const auto in = file("in.wav").getFullPathName();
    const auto out = file("out.wav").getFullPathName();

    const struct
    {
        juce::StringArray args;
        // A part of the expected error text, long enough to show that the request failed for the
        // intended reason and not for another.
        const char* message;
    } cases[] = {
        {{in, out, "--set", "feedbak=50"}, "unknown parameter 'feedbak'"},
        {{in, out, "--set", "feedback=150"}, "out of range"},
        {{in, out, "--set", "mix=lots"}, "takes a number"},
        {{in, out, "--set", "time=1/5"}, "takes an index 0-11"},
        {{in, out, "--set", "sync=2"}, "takes 0 or 1"},
        {{in, out, "--set", "feedback"}, "--set takes NAME=VALUE, not 'feedback'"},
        {{in, out, "--set-at", "mix=10"}, "--set-at takes FRAME:NAME=VALUE"},
        {{in, out, "--set-at", "-5:mix=10"}, "--set-at takes FRAME:NAME=VALUE"},
        {{in, out, "--set-at", "100:mix=150"}, "out of range"},
        {{in, out, "--set-at", "100:feedbak=50"}, "unknown parameter 'feedbak'"},
        {{file("missing.wav").getFullPathName(), out}, "input file not found"},
        {{file("text.wav").getFullPathName(), out}, "not a readable WAV or AIFF file"},
        {{file("three.wav").getFullPathName(), out}, "3 channels"},
        {{in, in}, "output is the input file"},
        {{in, file("blocker").getChildFile("x.wav").getFullPathName()}, "cannot write output"},
        {{in, out, "--bits", "12"}, "--bits takes 16, 24 or 32"},
        {{in, out, "--block", "0"}, "--block takes a number"},
        {{in}, "expected an INPUT and an OUTPUT"},
        {{in, out, "--loud"}, "unknown option --loud"},
        {{in, out, "--bpm", "20"}, "--bpm takes a tempo above 20 and below 999 BPM, not '20'"},
        {{in, out, "--bpm", "999"}, "--bpm takes a tempo above 20 and below 999 BPM"},
        {{in, out, "--bpm", "5"}, "--bpm takes a tempo above 20"},
        {{in, out, "--bpm", "fast"}, "--bpm takes a tempo"},
        {{file("rate-1e9.wav").getFullPathName(), out},
         "sample rate of 1000000000 Hz is outside 8000 .. 768000 Hz"},
        {{file("rate-7.wav").getFullPathName(), out}, "sample rate of 7 Hz is outside"},
        {{file("rate-100.aiff").getFullPathName(), out}, "sample rate of 100 Hz is outside"},
        {{file("claims-2gb.wav").getFullPathName(), out},
         "its data chunk claims 2147483647 bytes, but only 4000 follow"},
        {{file("claims-4gb.wav").getFullPathName(), out}, "its data chunk claims 4294967295 bytes"},
        {{file("rf64.wav").getFullPathName(), out}, "RF64 WAV is not supported"},
        {{file("cut-header.wav").getFullPathName(), out}, "its format chunk is cut short"},
        {{file("no-data.wav").getFullPathName(), out}, "it has no audio data (no data chunk)"},
        {{file("data-first.wav").getFullPathName(), out}, "its data chunk comes before the format chunk"},
        {{file("block-align.wav").getFullPathName(), out},
         "its header is inconsistent: 3 bytes per frame for 2 channels of 16 bits"},
        {{file("pcm-7.wav").getFullPathName(), out}, "7-bit PCM WAV is not supported"},
        {{file("pcm-12.wav").getFullPathName(), out},
         "12-bit PCM WAV is not supported (8, 16, 24 and 32-bit PCM"},
        {{file("float-16.wav").getFullPathName(), out}, "16-bit float WAV is not supported"},
        {{file("adpcm.wav").getFullPathName(), out}, "WAV format code 2 is not supported"},
        {{file("nan.wav").getFullPathName(), out},
         "sample 100 of channel 2 (at 0.002 s) is not a finite number"},
        {{file("inf.wav").getFullPathName(), out}, "sample 7 of channel 1"},
        {{file("30-bytes.aiff").getFullPathName(), out}, "its COMM chunk is cut short"},
        {{file("claims-frames.aiff").getFullPathName(), out},
         "its COMM chunk claims 100000 frames, but its sound data holds only 1000"},
        {{file("ulaw.aifc").getFullPathName(), out}, "AIFF-C compression 'ulaw' is not supported"},
        {{file("65535-channels.wav").getFullPathName(), out},
         "input has 65535 channels; only mono and stereo"},
    };

    // Counted after all inputs exist and before the first run, so an output or temporary file that
    // a run leaves behind changes the number.
    const auto before = dir.findChildFiles(juce::File::findFiles, false).size();
    for (const auto& c : cases)
    {
        const auto run = runRender(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(run.output.contains(c.message)) << run.output;
        // trim removes the final line break, so one found after that means a second line.
        EXPECT_EQ(run.output.trim().indexOfChar('\n'), -1) << "one line: " << run.output;
        EXPECT_EQ(dir.findChildFiles(juce::File::findFiles, false).size(), before) << c.message;
    }
    // Guards the case that names in.wav as its own output: the file must still have its 4000
    // frames after all the runs.
    EXPECT_EQ(readAudio(file("in.wav")).samples.getNumSamples(), 4000) << "the input is untouched";
}

// Clipping is a warning and not an error: the exit code stays 0 and the file is written.
TEST_F(RenderTool, SaysWhenAnIntegerOutputClipsAndStillWritesIt)
{
    juce::AudioBuffer<float> loud(2, 24000);
    juce::Random random(2);
    // Noise within plus or minus 0.95, below full scale, so peaks that clip come from the
    // processing and not from the input file.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 24000; ++i)
            loud.setSample(ch, i, (random.nextFloat() - 0.5f) * 1.9f);
    writeWav(file("loud.wav"), loud, 48000.0);

    const struct
    {
        const char* bits;
        bool warns;
    } cases[] = {{"16", true}, {"24", true}, {"32", false}};
    for (const auto& c : cases)
    {
        // The pointer from toRawUTF8 is valid until the end of this statement, which is long
        // enough because file() is called within it.
        const auto out = file((juce::String("out") + c.bits + ".wav").toRawUTF8());
        const auto run = runRender({file("loud.wav").getFullPathName(), out.getFullPathName(), "--bits",
                                    c.bits, "--set", "mix=100", "--set", "feedback=90", "--tail", "0.5"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(out.existsAsFile());
        // Compares with the flag, so the 32-bit row also proves that no warning is printed.
        EXPECT_EQ(run.output.contains("warning: the output peaks at"), c.warns) << run.output;
        if (c.warns)
        {
            EXPECT_TRUE(run.output.contains(juce::String("clipped in the ") + c.bits +
                                            "-bit file; use --bits 32 or a lower mix"))
                << run.output;
            EXPECT_EQ(run.output.trim().indexOfChar('\n'), -1) << "one line: " << run.output;
        }
    }
}

// Renders one signal from a reference WAV and then from each layout, and demands identical output.
// The outputs can be equal because every sample is a multiple of 1/128 and so converts to all
// these formats without rounding.
TEST_F(RenderTool, ReadsEveryPcmAndFloatLayoutItNamesAsTheSameSignal)
{
    // The same 1000 frames of a stereo signal, exact in 8 bits, in every layout the reader takes.
    constexpr int frames = 1000;
    juce::AudioBuffer<float> signal(2, frames);
    // Values run from -100/128 to 99/128, in steps of 3 on the left and 4 on the right, so swapped
    // channels would show.
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            signal.setSample(ch, i, static_cast<float>((i * (ch + 3)) % 200 - 100) / 128.0f);
    writeWav(file("reference.wav"), signal, 44100.0);
    ASSERT_EQ(runRender({file("reference.wav").getFullPathName(), file("expected.wav").getFullPathName(),
                         "--tail", "0.2"})
                  .exitCode,
              0);
    const auto expected = readAudio(file("expected.wav"));

    // Turns the signal into the raw interleaved bytes of one layout: each sample becomes an
    // integer word, whose bytes are then written in the chosen order. For 8 bits bigEndian also
    // selects signed bytes, as AIFF has them. Frame 1 on the left is -97/128, which is stored as
    // 31 in an 8-bit WAV and as -97 in an AIFF.
    auto encode = [&](int bits, bool isFloat, bool bigEndian)
    {
        Bytes b;
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const double v = signal.getSample(ch, i);
                juce::uint64 word = 0;
                if (isFloat && bits == 32)
                {
                    const float f = static_cast<float>(v);
                    juce::uint32 w;
                    // Copies the bit pattern; a cast would convert the value to an integer
                    // instead.
                    std::memcpy(&w, &f, 4);
                    word = w;
                }
                else if (isFloat)
                    std::memcpy(&word, &v, 8);
                else if (bits == 8 && !bigEndian)
                    word = static_cast<juce::uint64>(std::lround(v * 128.0) + 128); // WAV bytes are unsigned
                else
                    word = static_cast<juce::uint64>(std::llround(v * std::ldexp(1.0, bits - 1)));
                // Takes the low bits / 8 bytes of the word, which are also right for negative
                // numbers in two's complement. For 24 bits the shifts are 0, 8, 16, or 16, 8, 0
                // when big-endian.
                for (int k = 0; k < bits / 8; ++k)
                {
                    const int shift = 8 * (bigEndian ? bits / 8 - 1 - k : k);
                    b.byte(static_cast<int>(word >> shift));
                }
            }
        return b;
    };

    // A non-null aifc sends the row to the AIFF writer, with that text as its compression code.
    const struct
    {
        const char* name;
        int bits;
        bool isFloat;
        const char* aifc; // null: WAV
    } layouts[] = {{"pcm8.wav", 8, false, nullptr},    {"pcm16.wav", 16, false, nullptr},
                   {"pcm24.wav", 24, false, nullptr},  {"pcm32.wav", 32, false, nullptr},
                   {"float32.wav", 32, true, nullptr}, {"float64.wav", 64, true, nullptr},
                   {"pcm8.aiff", 8, false, "NONE"},    {"pcm24.aifc", 24, false, "NONE"},
                   {"sowt16.aifc", 16, false, "sowt"}, {"fl32.aifc", 32, true, "fl32"},
                   {"fl64.aifc", 64, true, "fl64"}};
    for (const auto& l : layouts)
    {
        // AIFF data is big-endian except under "sowt", which marks 16-bit samples with their bytes
        // swapped.
        const auto samples = encode(l.bits, l.isFloat, l.aifc != nullptr && juce::String(l.aifc) != "sowt");
        if (l.aifc == nullptr)
        {
            WavHeader h;
            // Format code 3 is IEEE float and 1 is integer PCM.
            h.tag = l.isFloat ? 3 : 1, h.bits = l.bits, h.rate = 44100;
            h.dataBytes = samples.size();
            writeWavBytes(file(l.name), h, samples.block.getData());
        }
        else
        {
            // Writes silence of the right size first; the real samples then replace it, because
            // this writer takes no sample data.
            writeAiffBytes(file(l.name), 44100.0, frames, samples.size(), l.aifc, l.bits);
            // The sound data: after the header, at the end of the file.
            juce::MemoryBlock whole;
            file(l.name).loadFileAsData(whole);
            // The sound chunk comes last, so the final samples.size() bytes of the file are
            // exactly the sound.
            whole.copyFrom(samples.block.getData(), static_cast<int>(whole.getSize() - samples.size()),
                           samples.size());
            file(l.name).replaceWithData(whole.getData(), whole.getSize());
        }
        // Each layout overwrites the same file. Asserting the exit code before reading keeps a
        // failed run from being judged by the previous layout's output.
        const auto out = file("out.wav");
        const auto run = runRender({file(l.name).getFullPathName(), out.getFullPathName(), "--tail", "0.2"});
        ASSERT_EQ(run.exitCode, 0) << l.name << ": " << run.output;
        const auto got = readAudio(out);
        ASSERT_EQ(got.samples.getNumSamples(), expected.samples.getNumSamples()) << l.name;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < got.samples.getNumSamples(); ++i)
                ASSERT_EQ(got.samples.getSample(ch, i), expected.samples.getSample(ch, i))
                    << l.name << " " << ch << ":" << i;
    }
}

// Each odd header is rendered next to a plain file with the same sound, and both must give the
// same frame count and samples.
TEST_F(RenderTool, ReadsHeadersWithFieldsItNeedsNotAsTheAudioTheyHold)
{
    // 1000 frames of 16-bit stereo behind headers whose sizes and hints real writers leave wrong
    // (a streamed file's RIFF or FORM size, a byte rate of 0), a frame cut short at the end, and
    // an empty data chunk: each renders what the file holds, as the README's table says.
    Bytes samples;
    // 4002 bytes make 1000 frames of 4 bytes and half a frame more. The mixed pattern keeps
    // shifted or skipped bytes from giving the same audio.
    for (int i = 0; i < 4002; ++i)
        samples.byte(i * 37 + i / 5);
    WavHeader plain;
    writeWavBytes(file("plain.wav"), plain, samples.block.getData());
    writeAiffBytes(file("plain.aiff"), 48000.0, 1000, 4000);
    // Puts the first 4000 pattern bytes into an AIFF that was written silent. They are read
    // big-endian there and little-endian in a WAV, so each AIFF must be compared with plain.aiff
    // and not with plain.wav.
    auto withSound = [&](const char* name)
    {
        // The sound data: after the header, at the end of the file.
        juce::MemoryBlock whole;
        file(name).loadFileAsData(whole);
        whole.copyFrom(samples.block.getData(), static_cast<int>(whole.getSize() - 4000), 4000);
        file(name).replaceWithData(whole.getData(), whole.getSize());
    };
    withSound("plain.aiff");

    // Like the plain file but for one change, with the same pattern as its sound.
    auto wav = [&](const char* name, auto change)
    {
        WavHeader h;
        change(h);
        writeWavBytes(file(name), h, samples.block.getData());
    };
    wav("byte-rate-0.wav", [](WavHeader& h) { h.byteRateField = 0; });
    // The data chunk claims and holds 4002 bytes, so the last 2 make no whole frame and must be
    // dropped.
    wav("half-a-frame-more.wav", [](WavHeader& h) { h.dataBytes = 4002; });
    wav("riff-size-0.wav", [](WavHeader& h) { h.riffSizeField = 0; });
    // 4 covers the word "WAVE" alone, as if no chunk followed.
    wav("riff-size-4.wav", [](WavHeader& h) { h.riffSizeField = 4; });
    wav("riff-size-ffffffff.wav", [](WavHeader& h) { h.riffSizeField = 0xffffffff; });
    // The extra-size field claims 65535 bytes, though the chunk's own size of 40 leaves room for
    // 22.
    wav("extensible-ffff-extra.wav", [](WavHeader& h) { h.extensibleExtra = 0xffff; });
    wav("empty-data.wav", [](WavHeader& h) { h.dataBytes = 0; });
    // The last argument sets the FORM size to 0; those before it repeat the defaults to reach it.
    writeAiffBytes(file("form-size-0.aiff"), 48000.0, 1000, 4000, nullptr, 16, 2, 0);
    withSound("form-size-0.aiff");

    const struct
    {
        const char* name;
        const char* sameAs; // null: no audio
    } cases[] = {
        {"byte-rate-0.wav", "plain.wav"},        {"half-a-frame-more.wav", "plain.wav"},
        {"riff-size-0.wav", "plain.wav"},        {"riff-size-4.wav", "plain.wav"},
        {"riff-size-ffffffff.wav", "plain.wav"}, {"extensible-ffff-extra.wav", "plain.wav"},
        {"form-size-0.aiff", "plain.aiff"},      {"empty-data.wav", nullptr},
    };
    // Renders one file and returns the input length the tool reports together with the output
    // audio. It uses EXPECT because ASSERT cannot stand in a lambda that returns a value. The
    // output is named after the input, so a case and its reference do not overwrite each other.
    auto render = [&](const char* name)
    {
        const auto out = file((juce::String(name) + "-out.wav").toRawUTF8());
        const auto run =
            runRender({file(name).getFullPathName(), out.getFullPathName(), "--tail", "0.1", "--json"});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.output;
        const auto json = juce::JSON::parse(run.output.fromFirstOccurrenceOf("{", true, false));
        return std::make_pair(static_cast<int>(json["input_frames"]), readAudio(out).samples);
    };
    for (const auto& c : cases)
    {
        const auto [frames, audio] = render(c.name);
        if (c.sameAs == nullptr)
        {
            EXPECT_EQ(frames, 0) << c.name;
            // 0.1 s at 48 kHz is 4800 frames: an empty input is still rendered, not refused.
            EXPECT_EQ(audio.getNumSamples(), 4800) << c.name << ": the tail alone";
            EXPECT_EQ(audio.getMagnitude(0, audio.getNumSamples()), 0.0f) << c.name;
            continue;
        }
        const auto [expectedFrames, expected] = render(c.sameAs);
        EXPECT_EQ(frames, 1000) << c.name;
        ASSERT_EQ(expectedFrames, 1000) << c.sameAs;
        ASSERT_EQ(audio.getNumSamples(), expected.getNumSamples()) << c.name;
        // Makes sure there is sound to compare, since two silent renders would also be equal.
        ASSERT_GT(expected.getMagnitude(0, expected.getNumSamples()), 0.1f) << c.sameAs;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_EQ(audio.getSample(ch, i), expected.getSample(ch, i))
                    << c.name << " " << ch << ":" << i;
    }
}

#if !JUCE_WINDOWS // stopped by a POSIX signal
// Starts a long render, stops it in the middle and checks that the folder holds just the input
// again.
TEST_F(RenderTool, AStoppedRenderLeavesNoPartialOutputBehind)
{
    writeWav(file("in.wav"), phrase(2, 48000), 48000.0);
    for (const int signalNumber : {SIGTERM, SIGINT})
    {
        // An hour of tail keeps it busy long enough to be stopped.
        const std::string bin = VESK_RENDER_BIN, in = file("in.wav").getFullPathName().toStdString(),
                          out = file("out.wav").getFullPathName().toStdString();
        // The strings are built before the fork, so the child has nothing left to do but start the
        // tool. fork and execl are used directly because the test needs the process id and the raw
        // wait status.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            execl(bin.c_str(), bin.c_str(), in.c_str(), out.c_str(), "--tail", "3600",
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the normal shutdown, which would otherwise
            // run a second time in this copy of the test program.
            _exit(127);
        }
        // Wait until the partial output exists, then stop the render.
        bool started = false;
        // Polls for up to 500 x 10 ms, about 5 s. in.wav is already there, so a second file means
        // that output has begun; stopping earlier would prove nothing.
        for (int i = 0; i < 500 && !started; ++i)
        {
            juce::Thread::sleep(10);
            started = dir.findChildFiles(juce::File::findFiles, false).size() > 1;
        }
        EXPECT_TRUE(started);
        kill(child, signalNumber);
        int status = 0;
        // Waits for the process to be gone before the folder is listed, and collects its status.
        waitpid(child, &status, 0);
        // The tool must end by the signal itself. Removing its file and then leaving with an
        // ordinary exit code would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        const auto left = dir.findChildFiles(juce::File::findFiles, false);
        // The one file left is in.wav; on failure the name of a second one is printed.
        EXPECT_EQ(left.size(), 1) << (left.size() > 1 ? left[1].getFileName() : juce::String());
    }
}
#endif

// Uses an accented input name and an output name that mixes Japanese and accented letters, so both
// reading and writing are covered.
TEST_F(RenderTool, TakesFileNamesInAnyScript)
{
    // Accented and non-Latin names are common in users' music folders; on Windows they reach the
    // program only through the wide command line.
    const auto in = dir.getChildFile(juce::String::fromUTF8(u8"Gitarre \u00fcben.wav"));
    const auto out = dir.getChildFile(juce::String::fromUTF8(u8"\u30c6\u30fc\u30d7 \u00e9cho.wav"));
    writeWav(in, phrase(2, 4000), 48000.0);

    const auto run = runRender({in.getFullPathName(), out.getFullPathName(), "--tail", "0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // 4000 frames of input plus 0.5 s of tail, 24000 frames. Reading the output back under its own
    // name also shows that it was not written under a garbled one.
    EXPECT_EQ(readAudio(out).samples.getNumSamples(), 4000 + 24000);
}
