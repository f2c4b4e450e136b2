#pragma once

#include "engine/Preset.h"

#include <optional>

namespace vesk::engine
{
// The A/B compare: two slots, each a whole sound and the preset it came from. The parameters are
// the active slot's sound; the inactive slot keeps its own until it is selected again. Until the
// compare is first used, B follows A, so the first switch to B changes nothing audible. Loading a
// preset loads it into the active slot. Message thread (the processor guards it with its state lock).
class SoundSlots
{
public:
    enum Slot
    {
        a = 0,
        b = 1
    };

    // The slot that is not active.
    struct Kept
    {
        ParameterValues values{};
        Preset preset;
    };

    // `held`: the parameters' figures as given, which a slot keeps of its sound.
    SoundSlots(juce::AudioProcessorValueTreeState& parameters, const PlainValues& held);

    const Preset& preset() const { return current; }
    // Whether a parameter that presets hold differs from the preset the active slot came from.
    bool isChanged() const;

    // Each of these returns the sound it gave the parameters, if it gave them one.
    std::optional<ParameterValues> load(const Preset& preset);
    // The active slot's sound now comes from `preset` (saved, renamed, deleted), as it is.
    void relabel(const Preset& preset);

    Slot active() const { return activeSlot; }
    Kept inactive() const;
    std::optional<ParameterValues> select(Slot slot);
    std::optional<ParameterValues> copy(Slot from, Slot to);

    // After a saved state has set the parameters: what it says about the slots (nothing: B follows
    // A, as in a new instance).
    void restore(const Preset& activePreset, Slot activeSlotNow, const std::optional<Kept>& inactiveSlot);

    // A is active and B follows it or holds the same: what a state that says nothing about the
    // slots means.
    bool areUnused() const;

    // Everything the slots hold beside the parameters, to be put back as it was (an undo).
    struct Memory
    {
        Preset current;
        Slot active = a;
        bool used = false;
        Kept kept;
    };
    Memory remember() const { return {current, activeSlot, used, kept}; }
    void recall(const Memory& memory);

private:
    juce::AudioProcessorValueTreeState& parameters;
    const PlainValues& held;
    Preset current = Preset::makeDefault();
    Slot activeSlot = a;
    bool used = false;
    Kept kept;
};
} // namespace vesk::engine
