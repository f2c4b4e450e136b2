#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk::test
{
// What must hold after a reader of outside data met `size` bytes of anything: no crash, no hang
// (the fuzzers watch for those), and the values it produced are finite and in their ranges.
// Each returns an empty string when all holds, otherwise what went wrong.

// The bytes as a saved plug-in state: afterwards every parameter is finite and in range, in both
// A/B slots, the state written back is clean (one PARAM per parameter, holding the value in use,
// and at most one PRESET, one SLOT and one OPTIONS) and loads into another instance with the same
// values, preset, changed mark, slots and options.
std::string checkStateReader(const uint8_t* data, size_t size);

// The bytes as a user's preset file: refused, or a preset with a bounded name whose sound loads
// finite and in range, counts as unchanged, and is written back as the same preset.
std::string checkPresetReader(const uint8_t* data, size_t size);

// The bytes as the machine-settings file: the scale lies in 0.5 .. 2.0.
std::string checkSettingsReader(const uint8_t* data, size_t size);

// The bytes as the renderer's input file: refused with a message, or mono or stereo at a
// supported rate, no longer than the file, and every sample read a finite number.
std::string checkAudioInputReader(const uint8_t* data, size_t size);
} // namespace vesk::test
