#pragma once

#include "engine/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace vesk::engine
{
// The audio thread's view of the parameters: the framework's live values, read once per block.
// A value that is not a finite number (a damaged state, a faulty host) is never passed on: the
// parameter keeps the last value it had. Values outside the range are limited to it.
class LiveParameters
{
public:
    // The values in host index order, in the parameters' own units.
    using Values = std::array<float, ParameterIds::all.size()>;

    // Takes the live-value pointers from `state`; the values start at the defaults.
    void attach(juce::AudioProcessorValueTreeState& state);

    // Reads every parameter; wait-free.
    const Values& read() noexcept;

    // A finite value limited to its parameter's range, or `previous` when `v` is not finite.
    static float sanitise(size_t index, float v, float previous) noexcept;

private:
    std::array<std::atomic<float>*, ParameterIds::all.size()> sources{};
    Values values{};
    Values lowest{}, highest{}; // the ranges, kept here for the audio thread
};
} // namespace vesk::engine
