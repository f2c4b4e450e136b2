#pragma once

#include "engine/TempoSource.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <optional>

namespace vesk::engine
{
// VESK's own tempo, for when no host tempo arrives (the standalone program, a host that sends
// none): nothing chosen, so the fallback of 150 BPM stands, or a tempo the user tapped or typed.
// A host tempo always wins over it. It belongs to the instance and is saved with the plug-in
// state, as one TEMPO element beside the parameters. Set on the message thread; the audio thread
// reads it once per block, wait-free.
class OwnTempo
{
public:
    enum class Source
    {
        none,
        tapped,
        typed
    };

    struct Choice
    {
        float bpm = 0.0f; // 0 when nothing is chosen
        Source source = Source::none;
        bool operator==(const Choice& o) const { return bpm == o.bpm && source == o.source; }
        bool operator!=(const Choice& o) const { return !(*this == o); }
    };

    // The tempi VESK takes, from a host or from the user: strictly between these.
    static constexpr double slowest = 20.0;
    static constexpr double fastest = 999.0;
    static bool isUsable(double bpm) noexcept { return bpm > slowest && bpm < fastest; } // false for NaN

    // Takes a tapped or typed tempo; refuses (and changes nothing) outside the usable range.
    bool set(Source source, double bpm);
    void clear() { store({}); }
    Choice get() const noexcept { return choice.load(std::memory_order_relaxed); }
    bool isChosen() const noexcept { return get().source != Source::none; }
    // A block's tempo source when it takes this choice (the fallback when nothing is chosen).
    static TempoSource sourceOf(const Choice& c) noexcept
    {
        return c.source == Source::tapped  ? TempoSource::tapped
               : c.source == Source::typed ? TempoSource::typed
                                           : TempoSource::fallback;
    }

    // The plug-in state: a TEMPO element with `bpm` and `source` ("tap" or "set"), or none.
    void addTo(juce::ValueTree& state) const;
    // What a state's root says: nothing chosen when it has no TEMPO element, the choice of the
    // first one, or nothing at all (keep the current choice) when that one is damaged.
    static std::optional<Choice> inState(const juce::XmlElement& root);
    void restore(const Choice& c) { store(c); }

private:
    void store(const Choice& c) { choice.store(c, std::memory_order_relaxed); }

    std::atomic<Choice> choice{Choice{}};
    static_assert(std::atomic<Choice>::is_always_lock_free, "the audio thread must not wait for it");
};
} // namespace vesk::engine
