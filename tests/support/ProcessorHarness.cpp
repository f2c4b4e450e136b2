/*
 * Runs a DelayProcessor without a host, and makes and measures the signals tests feed it. The
 * constructor sets the bus layout, prepare records the rate and block size and passes them on, and
 * run sends a copy of its input through processBlock piece by piece. Call prepare before run, so
 * that the block size used for cutting is the one the processor was told. Nothing here resets the
 * processor between two runs.
 */
#include "ProcessorHarness.h"

#include "ParameterSettings.h"

#include <cmath>

namespace vesk::test
{
juce::MemoryBlock stateOf(juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

float plainValueOf(engine::DelayProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue(id)->load();
}

ProcessorHarness::ProcessorHarness(int numChannels) : channels(numChannels)
{
    // Any count other than 1 gives a stereo layout, the same for input and output.
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    processor.setBusesLayout(layout);
}

void ProcessorHarness::set(const char* id, float plainValue)
{
    tools::setPlainValue(processor.parameters, id, plainValue);
}

float ProcessorHarness::get(const char* id) const
{
    return processor.parameters.getRawParameterValue(id)->load();
}

void ProcessorHarness::prepare(double rate, int block)
{
    sampleRate = rate;
    blockSize = block;
    // prepareToPlay does not itself update what getSampleRate and getBlockSize return, so a host
    // sets them first.
    processor.setRateAndBufferSizeDetails(rate, block);
    processor.prepareToPlay(rate, block);
}

void ProcessorHarness::processBlock(juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    processor.processBlock(block, midi);
}

juce::AudioBuffer<float> ProcessorHarness::run(const juce::AudioBuffer<float>& input)
{
    juce::AudioBuffer<float> output(input);
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // With 1200 samples and blocks of 512 the pieces are 512, 512 and 176.
        const int n = juce::jmin(blockSize, output.getNumSamples() - start);
        // The view refers to the memory of `output` without copying, so processing in place fills
        // the result.
        juce::AudioBuffer<float> view(output.getArrayOfWritePointers(), output.getNumChannels(), start, n);
        processBlock(view);
    }
    return output;
}

void ProcessorHarness::openFilters()
{
    set(engine::ParameterIds::lowcut, 20.0f);
    set(engine::ParameterIds::highcut, 20000.0f);
}

void ProcessorHarness::setTempo(std::optional<double> bpm)
{
    head.setTempo(bpm);
    // The processor keeps a pointer to `head`, so a later setTempo changes what it reads.
    processor.setPlayHead(&head);
}

juce::AudioBuffer<float> silence(int channels, int length)
{
    juce::AudioBuffer<float> b(channels, length);
    // A new AudioBuffer has undefined contents until it is cleared.
    b.clear();
    return b;
}

juce::AudioBuffer<float> impulse(int channels, int length, int at, float level, int onlyChannel)
{
    auto b = silence(channels, length);
    // A negative `onlyChannel` puts the impulse in every channel. `at` must lie within the length.
    for (int ch = 0; ch < channels; ++ch)
        if (onlyChannel < 0 || ch == onlyChannel)
            b.setSample(ch, at, level);
    return b;
}

juce::AudioBuffer<float> sine(int channels, int length, double hz, double sampleRate, float level)
{
    juce::AudioBuffer<float> b(channels, length);
    for (int i = 0; i < length; ++i)
    {
        // The phase is computed in double from the sample index rather than summed up, so long
        // signals gather no drift.
        const auto v =
            level * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * hz * i / sampleRate));
        for (int ch = 0; ch < channels; ++ch)
            b.setSample(ch, i, v);
    }
    return b;
}

int peakIndex(const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
{
    // The strict comparison keeps the earliest of equal peaks; silence or an empty range gives
    // `from`.
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs(buffer.getSample(channel, i)) > std::abs(buffer.getSample(channel, best)))
            best = i;
    return best;
}

float peakLevel(const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
{
    // getMagnitude takes a start and a length, hence the subtraction.
    return buffer.getMagnitude(channel, from, to - from);
}
} // namespace vesk::test
