/*
 * Renders one input file through the processor, from the first check to the finished output.
 * Options, layout, folder and writer are checked before the first block, so those errors cost no
 * rendering time. The loop then feeds the input and after it a tail of silence, with position
 * counting the frames done, and splits blocks where a parameter change falls. Output goes to a
 * temporary file that takes the target's place once the writer is closed.
 */
#include "OfflineRender.h"

#include "AudioFiles.h"
#include "FixedTempoPlayHead.h"
#include "InputAudio.h"
#include "ParameterSettings.h"
#include "RemoveOnSignal.h"
#include "ToolError.h"
#include "engine/DelayProcessor.h"
#include "settings/NativePath.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <filesystem>

namespace vesk::tools
{
namespace
{

// Equal paths settle it at once; otherwise the file system is asked, which also sees through links
// and different spellings. An output that does not exist yet cannot be the input. With the error
// argument a failed lookup gives false instead of throwing.
bool isSameFile(const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;
    std::error_code error;
    return b.exists() && std::filesystem::equivalent(settings::nativePath(a), settings::nativePath(b), error);
}

// Raises the running peaks by this block's and returns the block's own peak.
float peakInto(float* peaks, const juce::AudioBuffer<float>& buffer, int numSamples)
{
    float blockPeak = 0.0f;
    // The peak arrays in RenderSummary hold two channels, hence the limit.
    for (int ch = 0; ch < buffer.getNumChannels() && ch < 2; ++ch)
    {
        const float peak = buffer.getMagnitude(ch, 0, numSamples);
        peaks[ch] = juce::jmax(peaks[ch], peak);
        blockPeak = juce::jmax(blockPeak, peak);
    }
    return blockPeak;
}
} // namespace

RenderSummary renderFile(const RenderOptions& options, const std::function<void(double)>& progress)
{
    // The finished render replaces the output path, so the same file would lose its input.
    if (isSameFile(options.input, options.output))
        fail("output is the input file; choose another output path");

    InputAudio input(options.input);
    const int channels = input.getNumChannels();
    const double sampleRate = input.getSampleRate();

    engine::DelayProcessor processor;
    processor.setHighQualitySaturation(options.highQualitySaturation);
    for (const auto& [id, value] : options.settings)
        applyParameterSetting(processor.parameters, id, value);
    // Read before anything is rendered, so that a bad one stops the render at once.
    std::vector<float> changeValues;
    // Kept in step with options.changes: the loop below uses one index for both.
    for (const auto& change : options.changes)
        changeValues.push_back(plainValueFromText(processor.parameters, change.name, change.value));
    size_t nextChange = 0;

    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    if (!processor.setBusesLayout(layout))
        fail("the processor refused a " + juce::String(channels) + "-channel layout");

    // The processor holds a plain pointer to the play head, so it has to live until the last
    // block. Without a tempo option none is set.
    std::unique_ptr<FixedTempoPlayHead> playHead;
    if (options.bpm)
    {
        playHead = std::make_unique<FixedTempoPlayHead>(*options.bpm);
        processor.setPlayHead(playHead.get());
    }

    const auto outputDir = options.output.getParentDirectory();
    if (!outputDir.isDirectory())
        fail("cannot write output: folder does not exist: " + outputDir.getFullPathName());

    // The output is made beside its place and moved there at the end; an error or a signal on
    // the way deletes it.
    juce::TemporaryFile temp(options.output);
    // A signal can end the process without running destructors, so the temporary file's own
    // clean-up cannot be relied on then.
    const RemoveOnSignal removeOnSignal(temp.getFile());
    auto stream = temp.getFile().createOutputStream();
    if (stream == nullptr || stream->failedToOpen())
        fail("cannot write output: " + options.output.getFullPathName());

    auto writer = createWavWriter(std::move(stream), sampleRate, channels, options.bits);
    if (writer == nullptr)
        fail("cannot write a " + juce::String(options.bits) + "-bit WAV file at " + juce::String(sampleRate) +
             " Hz");

    const int block = options.blockSize;
    processor.setRateAndBufferSizeDetails(sampleRate, block);
    // The block size given here is an upper limit: the last input block, the end of the tail and
    // split blocks are shorter.
    processor.prepareToPlay(sampleRate, block);

    RenderSummary summary;
    summary.sampleRate = sampleRate;
    summary.channels = channels;
    summary.inputFrames = input.getLengthInFrames();

    // An explicit tail is taken as given; ring-out stops early but never runs past the tail length.
    const double tailSeconds = options.tailSeconds.value_or(processor.getTailLengthSeconds());
    // A part of a frame is rounded up: 0.0001 s at 44100 Hz is 4.41 frames and gives 5.
    const auto maxTailFrames = static_cast<juce::int64>(std::ceil(tailSeconds * sampleRate));
    const bool ringOut = !options.tailSeconds.has_value();
    const double expectedFrames = static_cast<double>(summary.inputFrames + maxTailFrames);

    juce::AudioBuffer<float> buffer(channels, block);
    juce::MidiBuffer midi;
    juce::int64 position = 0;
    juce::int64 blockLeft = 0; // of the block in hand, which a change may split
    juce::int64 quietFrames = 0;
    constexpr float quietLevel = 3.2e-5f; // about -90 dBFS

    for (;;)
    {
        // Negative once the tail is under way: with 1000 input frames and position 1200 it is
        // -200, and tailDone is 200.
        const juce::int64 inputLeft = summary.inputFrames - position;
        const juce::int64 tailDone = std::max<juce::int64>(0, position - summary.inputFrames);
        if (inputLeft <= 0 && tailDone >= maxTailFrames)
            break;

        // In ring-out mode, stop once the output stayed quiet for longer than the longest echo.
        if (inputLeft <= 0 && ringOut)
        {
            // One and a half times the current delay plus 50 ms. A delay of 400 ms gives 0.65 s,
            // or 31200 frames at 48 kHz. It is read again each time round because changes can
            // alter the delay.
            const double echoSpan = processor.displayDelayMs.load() * 0.001 * 1.5 + 0.05;
            if (static_cast<double>(quietFrames) > echoSpan * sampleRate)
                break;
        }

        // Refilled only when used up, so the pieces of a split block add up to one full block. A
        // block does not cross the end of the input: 1000 frames at block size 512 run as 512 and
        // 488, then the tail begins. That lets input.read be asked for all n frames.
        if (blockLeft == 0)
            blockLeft = inputLeft > 0 ? std::min<juce::int64>(block, inputLeft)
                                      : std::min<juce::int64>(block, maxTailFrames - tailDone);
        // Needs the changes sorted by frame, as it stops at the first one still ahead. Several
        // changes on one frame are all applied before that frame is processed.
        for (; nextChange < options.changes.size() && options.changes[nextChange].frame <= position;
             ++nextChange)
            setPlainValue(processor.parameters, options.changes[nextChange].name, changeValues[nextChange]);
        auto n = static_cast<int>(blockLeft);
        // The next change lies beyond position here, so n stays at least 1. At position 1024 with
        // a change at 1100, a block of 512 runs as 76 and 436 frames.
        if (nextChange < options.changes.size())
            n = static_cast<int>(std::min<juce::int64>(n, options.changes[nextChange].frame - position));
        blockLeft -= n;
        buffer.setSize(channels, n, false, false, true);
        // In the tail nothing is read into the buffer, so this clearing is what makes its input
        // silent.
        buffer.clear();
        if (inputLeft > 0)
        {
            input.read(buffer, n);
            peakInto(summary.inputPeak, buffer, n);
        }

        processor.processBlock(buffer, midi);
        if (playHead != nullptr)
            playHead->advance(n);

        const float blockPeak = peakInto(summary.outputPeak, buffer, n);
        // One sample at or above the level starts the count again from zero. Quiet frames at the
        // end of the input count too.
        quietFrames = blockPeak < quietLevel ? quietFrames + n : 0;

        if (!writer->writeFromAudioSampleBuffer(buffer, 0, n))
            fail("writing the output failed (disk full?)");

        position += n;
        summary.outputFrames += n;
        if (progress)
            progress(juce::jmin(1.0, static_cast<double>(position) / juce::jmax(1.0, expectedFrames)));
    }

    writer.reset(); // flushes and closes the temporary file
    if (!temp.overwriteTargetFileWithTemporary())
        fail("cannot write output: " + options.output.getFullPathName());

    // Ring-out may stop before expectedFrames is reached, which would leave the progress
    // unfinished.
    if (progress)
        progress(1.0);

    summary.bpm = processor.displayBpm.load();
    summary.delayMs = processor.displayDelayMs.load();
    summary.onsetCount = processor.onsetCount.load();
    return summary;
}
} // namespace vesk::tools
