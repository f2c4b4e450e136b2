// Cost of one full repaint of the editor (it repaints 40 times a second) in a busy state: an echo
// train with sparks, meters moving, ping-pong on, feedback 80. Software renderer, offscreen.
#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"
#include "look/LiteralDrawing.h"

#include "ParameterSettings.h"

#include <benchmark/benchmark.h>

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::tools;

namespace
{
void Paint(benchmark::State& state)
{
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    const bool copies = state.range(1) != 0;
    setLiteralDrawing(!copies);

    DelayProcessor processor;
    setPlainValue(processor.parameters, ParameterIds::feedback, 80);
    setPlainValue(processor.parameters, ParameterIds::pingpong, 1);
    setPlainValue(processor.parameters, ParameterIds::mix, 45);
    processor.machineSettings.uiScale = scale;
    auto editor = std::make_unique<DelayEditor>(processor);
    auto& delayEditor = *editor;
    delayEditor.stopTicking();

    // Opaque, like the window's back buffer.
    juce::Image frame(juce::Image::RGB, juce::roundToInt(960 * scale), juce::roundToInt(640 * scale), true);
    int tick = 0;
    auto advance = [&]
    {
        // A new note every second keeps a train with sparks running; the meters move.
        if (tick % 40 == 0)
        {
            processor.onsetLevel = 0.8f;
            ++processor.onsetCount;
        }
        const float level = 0.4f + 0.3f * std::sin(static_cast<float>(tick) * 0.3f);
        for (auto* peaks : {processor.inputPeaks, processor.outputPeaks})
            peaks[0] = peaks[1] = level;
        ++processor.blocksProcessed;
        delayEditor.advanceAnimation(0.025f);
        ++tick;
    };
    for (int i = 0; i < 30; ++i)
        advance();

    for (auto _ : state)
    {
        state.PauseTiming();
        advance();
        state.ResumeTiming();
        juce::Graphics g(frame);
        g.addTransform(juce::AffineTransform::scale(scale));
        delayEditor.paintEntireComponent(g, false);
    }
    setLiteralDrawing(false);
}
} // namespace

// Arguments: scale in percent, image copies on (1) or off (0, the literal drawing).
BENCHMARK(Paint)
    ->ArgNames({"scale", "copies"})
    ->Args({100, 1})
    ->Args({150, 1})
    ->Args({100, 0})
    ->Args({150, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
