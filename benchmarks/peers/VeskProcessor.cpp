/*
 * Runs the engine's processor in place on the caller's output buffers, one block per call, with a
 * play head that moves on by each block's frames.
 */
#include "VeskProcessor.h"

#include <cstring>

namespace vesk::tools
{
VeskProcessor::VeskProcessor(const std::vector<char>& state, double sampleRate, int maxBlockSize)
{
    processor.setStateInformation(state.data(), static_cast<int>(state.size()));
    processor.setPlayHead(&playHead);
    processor.setRateAndBufferSizeDetails(sampleRate, maxBlockSize);
    processor.prepareToPlay(sampleRate, maxBlockSize);
}

void VeskProcessor::process(const float* const* inputs, float* const* outputs, int frames)
{
    for (int ch = 0; ch < 2; ++ch)
        std::memcpy(outputs[ch], inputs[ch], sizeof(float) * static_cast<size_t>(frames));
    // Refers to the caller's channels without copying them, so the result lands directly in
    // outputs.
    juce::AudioBuffer<float> buffer(outputs, 2, frames);
    processor.processBlock(buffer, midi);
    playHead.advance(frames);
}
} // namespace vesk::tools
