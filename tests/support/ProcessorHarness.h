#pragma once

#include "FixedTempoPlayHead.h"
#include "engine/DelayProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace vesk::test
{
// Drives a DelayProcessor the way a host does: parameters set in their own units, a bus layout,
// prepareToPlay, then the signal in fixed blocks.
class ProcessorHarness
{
public:
    explicit ProcessorHarness(int channels = 2);

    // Plain value in the parameter's own units (ms, Hz, %, 0/1, choice index).
    void set(const char* id, float plainValue);
    float get(const char* id) const;

    void prepare(double sampleRate, int blockSize = 512);

    // Processes a copy of `input` in blocks of the prepared size (the last one shorter).
    juce::AudioBuffer<float> run(const juce::AudioBuffer<float>& input);
    void processBlock(juce::AudioBuffer<float>& block);

    // Filters wide open and no colour, so an impulse comes back as an impulse.
    void openFilters();

    void setTempo(std::optional<double> bpm);

    engine::DelayProcessor processor;
    double sampleRate = 48000.0;
    int blockSize = 512;

private:
    tools::FixedTempoPlayHead head;
    int channels;
};

// The state a host would save.
juce::MemoryBlock stateOf(juce::AudioProcessor& processor);

// A parameter's live value in its own units.
float plainValueOf(engine::DelayProcessor& processor, const char* id);

// Signals.
juce::AudioBuffer<float> silence(int channels, int length);
juce::AudioBuffer<float> impulse(int channels, int length, int at = 0, float level = 1.0f,
                                 int onlyChannel = -1);
juce::AudioBuffer<float> sine(int channels, int length, double hz, double sampleRate, float level = 0.5f);

// Index of the largest magnitude of `channel` within [from, to).
int peakIndex(const juce::AudioBuffer<float>& buffer, int channel, int from, int to);
float peakLevel(const juce::AudioBuffer<float>& buffer, int channel, int from, int to);
} // namespace vesk::test
