#pragma once

#include "engine/DelayLine.h"
#include "engine/NoteValues.h"

#include <juce_core/juce_core.h>

namespace vesk::engine
{
// A delay in samples held between the shortest delay and what the line of that sample rate can
// hold.
inline double limitDelaySamples(double d, double sampleRate)
{
    const double longest = DelayLine::lengthFor(sampleRate) - 64;
    return d < DelayLine::minDelay ? DelayLine::minDelay : juce::jmin(d, longest);
}

// The left channel's delay in samples for the time parameters at a tempo: a note value at the
// tempo in sync mode, milliseconds otherwise.
inline double leftDelaySamples(bool sync, int noteIndex, float timeMs, double bpm, double sampleRate)
{
    const double seconds = sync ? noteValueBeats(noteIndex) * 60.0 / bpm : timeMs * 0.001;
    return limitDelaySamples(seconds * sampleRate, sampleRate);
}
} // namespace vesk::engine
