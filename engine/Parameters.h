#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The thirteen host parameters. Their IDs are the stable keys of saved projects and automation:
// never rename or reorder them.
namespace paramIds
{
inline constexpr const char* sync = "sync";
inline constexpr const char* time = "time";
inline constexpr const char* timems = "timems";
inline constexpr const char* offset = "offset";
inline constexpr const char* feedback = "feedback";
inline constexpr const char* mix = "mix";
inline constexpr const char* pingpong = "pingpong";
inline constexpr const char* lowcut = "lowcut";
inline constexpr const char* highcut = "highcut";
inline constexpr const char* drive = "drive";
inline constexpr const char* mod = "mod";
inline constexpr const char* duck = "duck";
inline constexpr const char* width = "width";

// Host index order.
inline constexpr std::array<const char*, 13> all{sync,   time,    timems, offset, feedback, mix,  pingpong,
                                                 lowcut, highcut, drive,  mod,    duck,     width};
} // namespace paramIds

inline constexpr int parameterVersionHint = 1;
inline constexpr int numNoteValues = 12;
inline constexpr int defaultNoteValueIndex = 6; // "1/8D"

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// "1/32" .. "1/1", grouped by base value (plain, dotted, then the next value's triplet).
const juce::StringArray& noteValueChoices();

// Length of a note value in quarter-note beats; out-of-range indices take the nearest entry.
double noteValueBeats(int index);

// The `time` index as the audio code reads it from the raw value: nearest, halves to even, clamped.
int noteValueIndexFromRaw(float rawValue);

// A boolean parameter is on above one half.
inline bool isOn(float rawValue) noexcept
{
    return rawValue > 0.5f;
}
