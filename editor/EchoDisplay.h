#pragma once

#include "editor/EchoAnimation.h"
#include "editor/EchoInfoBox.h"
#include "editor/SparkArea.h"
#include "look/LayeredPixelCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vesk::gui
{
// The band across the middle of the editor: the hall, the echoes of the current setting as
// glowing spikes on a rising path, the host's beats, the sparks of an echo train and the
// information box. It repaints while sparks fly, spikes flare or the glow moves the hall's
// brightness, and when the setting changes; otherwise not at all.
class EchoDisplay : public juce::Component
{
public:
    // What the band pictures besides the animation.
    struct Scene
    {
        float feedback = 0.0f; // 0..1
        float mix = 0.0f;      // 0..1
        bool pingPong = false;
        float delaySeconds = 0.02f; // never below 20 ms
        float bpm = 150.0f;
        juce::uint8 hallShade = 0; // alpha of the black over the hall: the glow, in visible steps
        bool operator==(const Scene& o) const
        {
            return feedback == o.feedback && mix == o.mix && pingPong == o.pingPong &&
                   delaySeconds == o.delaySeconds && bpm == o.bpm && hallShade == o.hallShade;
        }
    };

    explicit EchoDisplay(const EchoAnimation& animation);

    // Called once per editor tick, after the animation advanced.
    void show(const Scene& scene);

    void paint(juce::Graphics& g) override;
    // The whole band, in design units: the hall and what flies over it.
    void paintEchoScreen(juce::Graphics& g) const;

    EchoInfoBox& getInfoBox() { return infoBox; }

private:
    juce::Graphics& inDesignUnits(juce::Graphics& g) const;
    void paintHall(juce::Graphics& g) const;     // the banner, the beats and the spikes
    void paintOverHall(juce::Graphics& g) const; // the sparks, the vignette and the edges
    void paintBanner(juce::Graphics& g, juce::Rectangle<float> s, float opacity) const;

    const EchoAnimation& echo;
    Scene scene;
    // One repeat's spike as it is drawn: position, size, brightness and everything it touches.
    struct Spike
    {
        bool shown = false;
        float x = 0.0f, y = 0.0f, c = 0.0f, e = 0.0f, sc = 0.0f, o = 0.0f, side = 0.0f;
        juce::Rectangle<float> bounds; // design units
        int look = 0;                  // changes whenever the drawing would
    };
    static Spike spikeFor(int n, const Scene& scene, const EchoAnimation& echo);

    // What the last tick left on screen: each repeat's spike and where the sparks were.
    std::array<Spike, EchoAnimation::maxRepeats + 1> spikesShown;
    SparkArea sparkArea;
    EchoInfoBox infoBox;
    mutable juce::Image shadedBanner; // the hall darkened for the current glow, device pixels
    mutable juce::uint8 shadedBannerAlpha = 0;
    LayeredPixelCache* layers = nullptr; // owned by the component
};
} // namespace vesk::gui
