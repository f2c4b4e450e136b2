#pragma once

#include "look/EchoParticle.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vesk::gui
{
// The state behind the echo display: a train of repeats started by each input onset, the sparks
// rising from them and the glow that brightens the editor. Advanced once per editor tick.
class EchoAnimation
{
public:
    static constexpr int maxRepeats = 24;
    static constexpr size_t maxParticles = 180;

    EchoAnimation();

    // What one tick reads from the processor and the parameters.
    struct Inputs
    {
        int onsetCount;
        float onsetLevel;
        float delaySeconds; // never below 20 ms
        float feedback;     // 0..1
        float mix;          // 0..1
    };

    // Starts counting onsets from the processor's current count.
    void start(int currentOnsetCount) { lastOnsetCount = currentOnsetCount; }

    void advance(float dt, const Inputs& in);

    // The path the repeats stand on: 0 is the dry hit, 1 the first repeat.
    static juce::Point<float> echoPoint(float n);
    static float echoScale(float n) { return 1.0f / (1.0f + 0.42f * n); }

    std::vector<EchoParticle> particles;
    juce::Random random{4321};
    int lastOnsetCount = 0;
    int echoesLaunched = maxRepeats;
    float onsetTime = -100.0f;
    float echoAmplitude = 0.7f;
    float glow = 0.0f;
    double clock = 0.0;

private:
    void launch(int repeat, float strength);
};
} // namespace vesk::gui
