/*
 * Runs the delay processor in place on the caller's output buffers. Settings and play head are in
 * place before prepareToPlay, and each block then moves the play head on by its length.
 */
#include "VeskProcessor.h"

#include "ParameterSettings.h"

#include <cstring>

namespace vesk::tools
{
VeskProcessor::VeskProcessor(const VeskCase& setting, double sampleRate, int maxBlockSize)
{
    for (const auto& [id, value] : setting.settings)
        setPlainValue(processor.parameters, id, value);
    processor.setPlayHead(&playHead);
    processor.setRateAndBufferSizeDetails(sampleRate, maxBlockSize);
    processor.prepareToPlay(sampleRate, maxBlockSize);
}

void VeskProcessor::process(const float* const* inputs, float* const* outputs, int frames)
{
    for (int ch = 0; ch < 2; ++ch)
        std::memcpy(outputs[ch], inputs[ch], sizeof(float) * static_cast<size_t>(frames));
    // Refers to the caller's channels without copying, so processBlock leaves its result there.
    juce::AudioBuffer<float> buffer(outputs, 2, frames);
    processor.processBlock(buffer, midi);
    playHead.advance(frames);
}
} // namespace vesk::tools
