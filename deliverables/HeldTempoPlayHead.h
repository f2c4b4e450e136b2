#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Stands between the framework's LV2 wrapper and the processor. LV2 hosts send the transport
// when it changes (jalv, for one, only then), while the wrapper forgets it after every block: a
// synced delay would fall back to its own tempo one block after the host's arrived. This play
// head keeps the last tempo the host sent, for the blocks that come without one. It is asked on
// the audio thread only, so its memory needs no lock.
class HeldTempoPlayHead final : public juce::AudioPlayHead
{
public:
    void setHost(juce::AudioPlayHead* newHost) { host = newHost; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        auto position = host != nullptr ? host->getPosition() : juce::Optional<PositionInfo>();
        if (position.hasValue() && position->getBpm().hasValue())
        {
            lastBpm = *position->getBpm();
            return position;
        }
        if (!lastBpm)
            return position;
        auto held = position.orFallback(PositionInfo());
        held.setBpm(*lastBpm);
        return held;
    }

private:
    juce::AudioPlayHead* host = nullptr;
    mutable std::optional<double> lastBpm;
};
