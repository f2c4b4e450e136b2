/*
 * Reads whole audio files into memory and writes sample buffers out as WAV. Reading copies the
 * samples together with the rate and bit depth, and answers with an empty optional on failure.
 * Writing goes through createWavWriter, which hides the two forms of the framework's writer call
 * and settles who owns the stream.
 */
#include "AudioFiles.h"

// JUCE 8 describes a writer with an options object and deprecates the list of arguments.
#if __has_include(<juce_audio_formats/format/juce_AudioFormatWriterOptions.h>)
#define VESK_HAS_WRITER_OPTIONS 1
#else
#define VESK_HAS_WRITER_OPTIONS 0
#endif

namespace vesk::tools
{
std::optional<AudioFile> readAudioFile(const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    // The reader counts samples in 64 bits but the buffer is sized with an int, so longer files
    // are refused before the cast below could overflow.
    if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max())
        return std::nullopt;

    AudioFile audio;
    audio.samples.setSize(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    if (!reader->read(&audio.samples, 0, audio.samples.getNumSamples(), 0, true, true))
        return std::nullopt;
    audio.sampleRate = reader->sampleRate;
    audio.bitsPerSample = static_cast<int>(reader->bitsPerSample);
    return audio;
}

std::unique_ptr<juce::AudioFormatWriter> createWavWriter(std::unique_ptr<juce::OutputStream> stream,
                                                         double sampleRate, int channels, int bits)
{
    if (stream == nullptr)
        return nullptr;
    juce::WavAudioFormat wav;
#if VESK_HAS_WRITER_OPTIONS
    // Takes the stream over only when the writer could be made.
    return wav.createWriterFor(stream, juce::AudioFormatWriterOptions{}
                                           .withSampleRate(sampleRate)
                                           .withNumChannels(channels)
                                           .withBitsPerSample(bits));
#else
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.get(), sampleRate, static_cast<unsigned int>(channels), bits, {}, 0));
    // Released only on success: both owners would otherwise delete the stream. On failure it is
    // still ours and is freed on return.
    if (writer != nullptr)
        stream.release(); // the writer owns it now
    return writer;
#endif
}

bool writeWavFile(const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate,
                  int bits)
{
    // An output stream on an existing file starts at its end, so the old file must go first.
    file.deleteFile();
    auto writer = createWavWriter(file.createOutputStream(), sampleRate, samples.getNumChannels(), bits);
    return writer != nullptr && writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
}
} // namespace vesk::tools
