// Cost of one full repaint of the editor (it repaints 40 times a second) in a busy state: an echo
// train with sparks, meters moving, ping-pong on, feedback 80. Software renderer, offscreen.
#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"
#include "look/LiteralDrawing.h"

#include <benchmark/benchmark.h>

namespace
{
void setPlain(DelayProcessor& p, const char* id, float v)
{
    auto* param = p.parameters.getParameter(id);
    param->setValueNotifyingHost(param->convertTo0to1(v));
}

void Paint(benchmark::State& state)
{
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    const bool copies = state.range(1) != 0;
    suite::setLiteralDrawing(!copies);

    DelayProcessor processor;
    setPlain(processor, paramIds::feedback, 80);
    setPlain(processor, paramIds::pingpong, 1);
    setPlain(processor, paramIds::mix, 45);
    processor.uiScale = scale;
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    auto& delayEditor = dynamic_cast<DelayEditor&>(*editor);
    delayEditor.stopTimer();

    juce::Image frame(juce::Image::ARGB, juce::roundToInt(960 * scale), juce::roundToInt(640 * scale), true);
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
    suite::setLiteralDrawing(false);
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
