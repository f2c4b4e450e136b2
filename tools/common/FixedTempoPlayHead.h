#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace vesk::tools
{
// A host transport that plays at one tempo (or reports none), counting the samples it was
// advanced by, as a DAW's play head does during playback or an offline bounce.
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead(std::optional<double> tempo = {}) : bpm(tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm)
            info.setBpm(*bpm);
        info.setTimeInSamples(samplePosition);
        info.setIsPlaying(true);
        return info;
    }

    void setTempo(std::optional<double> tempo) { bpm = tempo; }
    void advance(int numSamples) { samplePosition += numSamples; }

private:
    std::optional<double> bpm;
    juce::int64 samplePosition = 0;
};
} // namespace vesk::tools
