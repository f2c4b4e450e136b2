#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::tools
{
// A short plucked phrase to try VESK on: six notes of a string, panned, 6 s of stereo, the same
// samples every time (vesk-example writes it at 48 kHz; tests render it through every preset).
juce::AudioBuffer<float> examplePhrase(double sampleRate);
} // namespace vesk::tools
