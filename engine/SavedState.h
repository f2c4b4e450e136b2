#pragma once

#include "engine/OwnTempo.h"
#include "engine/ParameterIds.h"
#include "engine/PlainValues.h"
#include "engine/SoundSlots.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <memory>
#include <optional>

namespace vesk::engine
{
// The plug-in state that hosts keep in their projects: the framework's binary block (magic,
// length, UTF-8 XML text, zero byte) holding a `VESK` element with one `PARAM` per parameter,
// its `id` and its `value` in the parameter's own units. Beside them, each only when it says
// more than its absence would:
// - `PRESET` (`name`, `source` "factory" or "user", `file` for a user preset) with a `PARAM` per
//   parameter that presets hold: the preset the sound came from and its values. Without it the
//   sound came from "Default", and is changed where it differs from the defaults.
// - `SLOT` (`id` "A" or "B"): the inactive slot of the A/B compare, its `PARAM`s and its own
//   `PRESET`. Without it A is active and B holds the same as A.
// - `TEMPO` (`bpm`, `source` "tap" or "set"): VESK's own tempo (OwnTempo). Without it none is
//   chosen.
// - `OPTIONS` (`highQualitySaturation` 0 or 1): the choices of the instance that are not
//   parameters. Without it each has its default, so a state without one is exactly what VESK
//   wrote before it had options.
// An older VESK reads the `PARAM`s of the root and skips the rest.
//
// Writing gives a clean block whatever was loaded before. Reading is strict about the block and
// the XML (a block that fails any check is damaged and changes nothing) and keeps one clear rule
// for what it finds inside: only the first child of each kind counts (the first `PARAM` for each
// known parameter), anything unknown is ignored.
struct SavedState
{
    // The whole block is refused beyond this; a state of this product is a few KB.
    static constexpr size_t maxTextSize = 64 * 1024;

    // What a block says about each parameter, in host index order: nothing (the parameter keeps
    // its value), or the value to take, finite and within the parameter's range. A `PARAM`
    // without `value` gives the parameter's default; a value that is not a number is ignored,
    // and an infinite one takes the nearer end of the range. Among the root's, a parameter that
    // came after the first version takes its default when the block does not name it (the block
    // is older than the parameter).
    using Values = std::array<std::optional<float>, ParameterIds::all.size()>;

    // The choices of the instance that are not parameters.
    struct Options
    {
        bool highQualitySaturation = false; // attribute `highQualitySaturation`, 0 or 1
    };

    struct Contents
    {
        Values values;
        Options options;
        Preset preset = Preset::makeDefault();
        SoundSlots::Slot active = SoundSlots::a;
        // Nothing: the inactive slot holds what the active one holds once the values are in.
        std::optional<SoundSlots::Kept> inactive;
        // VESK's own tempo (none chosen without a `TEMPO`); nothing when that element is damaged.
        std::optional<OwnTempo::Choice> tempo = OwnTempo::Choice{};
    };

    // Nothing when the block is not a state of this product or is damaged.
    static std::optional<Contents> read(const void* data, int sizeInBytes);

    // What the `PARAM` children of `element` say, by the rules above.
    static Values readParams(const juce::XmlElement& element);

    // The preset a `PRESET` element (or a preset file's root) describes: its name (cut to
    // Preset::maxNameLength) and the values, each parameter that presets hold at its default
    // where the element says nothing usable. Nothing without a name.
    static std::optional<Preset> readPreset(const juce::XmlElement& element);

    // The block of the state in use: one `PARAM` per known parameter holding the value in use
    // (`held`), in the order of the framework's tree of the parameters (`parameterTree`), never
    // from whatever a loaded state left in it; then the preset, the slots, the own tempo and the
    // options.
    static void write(const juce::ValueTree& parameterTree, const PlainValues& held, const SoundSlots& slots,
                      const OwnTempo& tempo, const Options& options, juce::MemoryBlock& destination);

    // The `PRESET` element of a preset, and the `PARAM` children it and a `SLOT` hold.
    static juce::ValueTree presetTree(const Preset& preset);

    // Adds the `OPTIONS` element to `state`, when one choice is not its default.
    static void addOptions(juce::ValueTree& state, const Options& options);
};
} // namespace vesk::engine
