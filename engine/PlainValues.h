#pragma once

#include "engine/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace vesk::engine
{
// The parameters' values in their own units as a host or a saved state gave them. The framework
// keeps a parameter as a normalised value and converts back, which moves a value a few float
// steps (300 ms comes back as 299.999969). A value given in plain units is kept here beside the
// live value it became; while the parameter still holds that live value, the plain one is what
// VESK reports and saves. Any other change (a knob, a host that sends normalised values) makes
// the live value count again by itself: nothing needs to be told. A layer for a host that sends
// plain units (the LV2 and CLAP plug-ins') holds each value once the framework took it, and so
// does the editor's history for every value the editor sets in plain units.
//
// The live values the audio uses are the framework's, unchanged. Wait-free; `hold` and `get` may
// run on any thread.
class PlainValues
{
public:
    // Holds every parameter's default.
    explicit PlainValues(juce::AudioProcessorValueTreeState& state);

    // After parameter `index` (host index order) was set from `plain`: keeps `plain`, limited to
    // the parameter's range and steps. A value that is not a finite number is not kept, nor one
    // for an index at or beyond size().
    void hold(size_t index, float plain) noexcept;
    // After parameter `index` was set to its default: keeps the default as the table gives it.
    void holdDefault(size_t index) noexcept;

    // The value in use, in the parameter's own units: the one held, or the live value.
    float get(size_t index) const noexcept;
    // What to tell of a live value the parameter had: the value held for it when that is the
    // live value the held one became, otherwise `live` itself (a host's queue of changes holds
    // earlier values than the one in use).
    float told(size_t index, float live) const noexcept;

    // The parameter's text of `plain` and the value a text stands for (limited to the range), as
    // the parameter's own texts give them, but of the value itself rather than of what the trip
    // through the normalised range makes of it.
    juce::String text(size_t index, float plain) const;
    float valueFromText(size_t index, const juce::String& text) const;

    // The index of one of the state's parameters, or size() for any other.
    size_t indexOf(const juce::AudioProcessorParameter& parameter) const noexcept;

    static constexpr size_t size() noexcept { return ParameterIds::all.size(); }

private:
    struct Slot
    {
        juce::RangedAudioParameter* parameter = nullptr;
        std::atomic<float>* live = nullptr;
        // The plain value and the live value it became, together in one atomic word.
        std::atomic<std::uint64_t> held{0};
    };
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    std::array<Slot, ParameterIds::all.size()> slots;
};
} // namespace vesk::engine
