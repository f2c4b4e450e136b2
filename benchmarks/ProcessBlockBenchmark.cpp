// Cost of the signal path: processBlock at 48 kHz on 512-sample stereo blocks.
#include "engine/DelayProcessor.h"

#include "ParameterSettings.h"
#include "VeskCases.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <vector>

using namespace vesk::engine;
using namespace vesk::tools;

namespace
{
constexpr double sampleRate = 48000.0;

// `everyBlock` runs before each block (untimed work kept small: it only stores live values). The
// block size is the benchmark's argument (512 unless given).
template <typename BetweenBlocks>
void runBlocks(benchmark::State& state, DelayProcessor& processor, BetweenBlocks everyBlock)
{
    const auto blockSize = static_cast<int>(state.range(0));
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
        everyBlock();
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

void runBlocks(benchmark::State& state, DelayProcessor& processor)
{
    runBlocks(state, processor, [] {});
}

void Defaults(benchmark::State& state)
{
    DelayProcessor processor;
    runBlocks(state, processor);
}

void AllStages(benchmark::State& state)
{
    DelayProcessor processor;
    for (const auto& [id, value] : veskCases()[1].settings) // "all stages", as the peer benchmark
        setPlainValue(processor.parameters, id, value);
    runBlocks(state, processor);
}

void AllStagesHighQuality(benchmark::State& state)
{
    DelayProcessor processor;
    for (const auto& [id, value] : veskCases()[2].settings)
        setPlainValue(processor.parameters, id, value);
    processor.setHighQualitySaturation(true);
    runBlocks(state, processor);
}

// Automation on every parameter at once: a new value every 8 blocks, so that every glide is
// always moving (the delay times, mod depth, drive, duck, width, the cutoffs, ping-pong, the dry
// signal).
void Automated(benchmark::State& state)
{
    DelayProcessor processor;
    setPlainValue(processor.parameters, ParameterIds::sync, 0);
    std::vector<std::atomic<float>*> live;
    for (auto* id : ParameterIds::all)
        live.push_back(processor.parameters.getRawParameterValue(id));
    const std::array<float, numParameters> low{0, 6, 250, -10, 40, 60, 0, 100, 5000, 10, 20, 10, 40, 0};
    const std::array<float, numParameters> high{0, 6, 300, 10, 70, 80, 1, 300, 9000, 60, 90, 60, 100, 1};
    int count = 0;
    runBlocks(state, processor,
              [&]
              {
                  const bool up = (count++ / 8) % 2 == 0;
                  for (size_t i = 0; i < live.size(); ++i)
                      live[i]->store(up ? high[i] : low[i]);
              });
}
} // namespace

BENCHMARK(Defaults)->Arg(512)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllStages)->Arg(512)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllStagesHighQuality)->Arg(512)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(Automated)->Arg(512)->Unit(benchmark::kMicrosecond);
