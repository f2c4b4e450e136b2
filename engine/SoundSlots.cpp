/*
 * Switches the parameters between two sounds and tracks the preset behind each. The active sound
 * lives in the parameters and is read through `held`; only the other one is stored, in `kept`.
 * Loading and switching write through SoundValues::apply, while relabelling, restoring and
 * recalling change just the bookkeeping and leave the parameters as they are.
 */
#include "engine/SoundSlots.h"

namespace vesk::engine
{
SoundSlots::SoundSlots(juce::AudioProcessorValueTreeState& p, const PlainValues& h) : parameters(p), held(h)
{
}

bool SoundSlots::isChanged() const
{
    return SoundValues::differ(SoundValues::current(held), current.values);
}

std::optional<ParameterValues> SoundSlots::load(const Preset& preset)
{
    current = preset;
    // Limited just as apply limits them, so an out-of-range preset value does not by itself count
    // as a change in isChanged().
    current.values = SoundValues::limited(preset.values);
    SoundValues::apply(parameters, current.values);
    return current.values;
}

void SoundSlots::relabel(const Preset& preset)
{
    current = preset;
    current.values = SoundValues::limited(preset.values);
}

SoundSlots::Kept SoundSlots::inactive() const
{
    return used ? kept : Kept{SoundValues::current(held), current};
}

std::optional<ParameterValues> SoundSlots::select(Slot slot)
{
    if (slot == activeSlot)
        return std::nullopt;
    // Taken before `kept` is overwritten, or the arriving sound would be lost. On first use it
    // equals the live sound.
    const auto arriving = inactive();
    kept = {SoundValues::current(held), current};
    current = arriving.preset;
    SoundValues::apply(parameters, arriving.values);
    activeSlot = slot;
    used = true;
    return SoundValues::limited(arriving.values);
}

std::optional<ParameterValues> SoundSlots::copy(Slot from, Slot to)
{
    if (from == to)
        return std::nullopt;
    used = true;
    if (from == activeSlot)
    {
        kept = {SoundValues::current(held), current};
        return std::nullopt;
    }
    const auto arriving = inactive();
    current = arriving.preset;
    SoundValues::apply(parameters, arriving.values);
    return SoundValues::limited(arriving.values);
}

void SoundSlots::restore(const Preset& activePreset, Slot activeSlotNow,
                         const std::optional<Kept>& inactiveSlot)
{
    current = activePreset;
    current.values = SoundValues::limited(activePreset.values);
    // With no inactive slot given, `activeSlotNow` is ignored and A becomes active.
    activeSlot = inactiveSlot ? activeSlotNow : a;
    used = inactiveSlot.has_value();
    if (inactiveSlot)
    {
        kept = {SoundValues::limited(inactiveSlot->values), inactiveSlot->preset};
        kept.preset.values = SoundValues::limited(kept.preset.values);
    }
}

void SoundSlots::recall(const Memory& memory)
{
    current = memory.current;
    activeSlot = memory.active;
    used = memory.used;
    kept = memory.kept;
}

bool SoundSlots::areUnused() const
{
    if (activeSlot != a)
        return false;
    if (!used)
        return true;
    // Even after use, two slots with the same preset and matching values count as unused.
    return kept.preset.sameAs(current) && !SoundValues::differ(kept.values, SoundValues::current(held));
}
} // namespace vesk::engine
