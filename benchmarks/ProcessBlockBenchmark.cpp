// Cost of the signal path: processBlock at 48 kHz on 512-sample stereo blocks.
#include "engine/DelayProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void setPlain(DelayProcessor& p, const char* id, float v)
{
    auto* param = p.parameters.getParameter(id);
    param->setValueNotifyingHost(param->convertTo0to1(v));
}

void runBlocks(benchmark::State& state, DelayProcessor& processor)
{
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> input(2, blockSize), block(2, blockSize);
    juce::Random random(3);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample(ch, i, (random.nextFloat() - 0.5f) * 0.5f);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        block.makeCopyOf(input, true);
        processor.processBlock(block, midi);
        benchmark::DoNotOptimize(block.getReadPointer(0));
    }

    const auto frames = static_cast<double>(state.iterations()) * blockSize;
    // Time per stereo frame, and seconds of audio processed per second (the realtime factor).
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter(frames / sampleRate, benchmark::Counter::kIsRate);
}

void Defaults(benchmark::State& state)
{
    DelayProcessor processor;
    runBlocks(state, processor);
}

void AllStages(benchmark::State& state)
{
    DelayProcessor processor;
    setPlain(processor, paramIds::feedback, 70);
    setPlain(processor, paramIds::drive, 50);
    setPlain(processor, paramIds::mod, 100);
    setPlain(processor, paramIds::duck, 50);
    setPlain(processor, paramIds::pingpong, 1);
    setPlain(processor, paramIds::width, 60);
    setPlain(processor, paramIds::offset, 20);
    setPlain(processor, paramIds::sync, 0);
    setPlain(processor, paramIds::timems, 350);
    runBlocks(state, processor);
}
} // namespace

BENCHMARK(Defaults)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllStages)->Unit(benchmark::kMicrosecond);
