#pragma once

#include "engine/SampleRateRange.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace vesk::tools
{
// The renderer's input file, read by its own strict reader. WAV (PCM of 8, 16, 24 or 32 bits,
// float of 32 or 64 bits, plain or WAVE_FORMAT_EXTENSIBLE) and AIFF / AIFF-C (PCM of 8, 16, 24
// or 32 bits, big- or little-endian, float of 32 or 64 bits), mono or stereo, at 8 kHz to
// 768 kHz. The fields the audio is read by (format, channels, rate, sample size, frame size, the
// data's place and size) are checked against each other and against the size of the file: a
// header that is cut short, inconsistent in them or claims more audio than the file holds is
// refused with one line saying what is wrong, so the length rendered is always what the file
// holds. Fields it needs not are not read, as players do not: the RIFF and FORM sizes (streamed
// files leave them 0 or 0xffffffff), the WAV byte rate and the extensible format's count of
// extra bytes (the chunk's own size bounds what is read); a last frame cut short is left out.
class InputAudio
{
public:
    static constexpr double lowestSampleRate = engine::SampleRateRange::lowest;
    static constexpr double highestSampleRate = engine::SampleRateRange::highest;

    // Opens and checks the file; throws ToolError.
    explicit InputAudio(const juce::File& file);
    ~InputAudio();

    int getNumChannels() const noexcept { return channels; }
    double getSampleRate() const noexcept { return sampleRate; }
    juce::int64 getLengthInFrames() const noexcept { return frames; }
    juce::String describe() const; // "24-bit PCM WAV", "64-bit float AIFF-C", ...

    // The next `numFrames` frames into channels 0 .. channels-1 of `buffer` from sample 0; throws
    // ToolError for a read that fails or a sample that is not a finite number.
    void read(juce::AudioBuffer<float>& buffer, int numFrames);

private:
    void parseWav(juce::int64 fileSize);
    void parseAiff(juce::int64 fileSize, bool compressed);
    void checkFormat() const;
    [[noreturn]] void refuse(const juce::String& problem) const;

    juce::File file;
    std::unique_ptr<juce::InputStream> stream;
    juce::String container;
    int channels = 0;
    double sampleRate = 0.0;
    int bits = 0;
    bool isFloat = false;
    bool bigEndian = false;
    bool unsignedBytes = false; // 8-bit WAV
    juce::int64 dataOffset = 0;
    juce::int64 frames = 0;
    juce::int64 framesRead = 0;
    juce::HeapBlock<char> scratch;
    size_t scratchSize = 0;
};
} // namespace vesk::tools
