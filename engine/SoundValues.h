#pragma once

#include "engine/ParameterIds.h"
#include "engine/PlainValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vesk::engine
{
// Every parameter's value in its own units, in host index order. As a sound (a preset, an A/B
// slot) only the parameters that presets hold count; the others' entries are carried along unused.
using ParameterValues = std::array<float, ParameterIds::all.size()>;

struct SoundValues
{
    static ParameterValues defaults();

    // What the parameters hold now.
    static ParameterValues current(const juce::AudioProcessorValueTreeState& parameters);
    // The same with the figures they were given in their own units (a typed 375 ms, a preset's
    // 2400 Hz), as the state saves them, where they still hold.
    static ParameterValues current(const PlainValues& held);

    // Each value as its parameter will hold it: within its range, a switch 0 or 1, a note value a
    // whole index; a value that is not a number takes the default.
    static ParameterValues limited(ParameterValues values);

    // Whether two sounds differ in a parameter that presets hold by more than a value moves on its
    // trip through the framework's normalised form (and a saved state).
    static bool differ(const ParameterValues& a, const ParameterValues& b);

    // Sets the parameters that presets hold to `values`, one host gesture for each that changes;
    // the others keep theirs. The engine glides to the new values as for any host change.
    static void apply(juce::AudioProcessorValueTreeState& parameters, const ParameterValues& values);
};
} // namespace vesk::engine
