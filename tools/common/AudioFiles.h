#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>

namespace vesk::tools
{
// Whole audio files in and out, the way the tools and tests need them.
struct AudioFile
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
};

// Any format the framework reads here (WAV, AIFF); empty when the file cannot be read.
std::optional<AudioFile> readAudioFile(const juce::File& file);

// A WAV writer on `stream` (which it takes over), or null when the format cannot hold the
// request. 32 bits are written as float, 16 and 24 as integers.
std::unique_ptr<juce::AudioFormatWriter> createWavWriter(std::unique_ptr<juce::OutputStream> stream,
                                                         double sampleRate, int channels, int bits);

// Replaces `file` with the samples as a WAV file; false when it cannot be written.
bool writeWavFile(const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate,
                  int bits = 32);
} // namespace vesk::tools
