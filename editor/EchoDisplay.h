#pragma once

#include "editor/EchoAnimation.h"
#include "editor/EchoInfoBox.h"
#include "editor/SteppedLevel.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
        bool operator==(const Scene& o) const
        {
            return feedback == o.feedback && mix == o.mix && pingPong == o.pingPong &&
                   delaySeconds == o.delaySeconds && bpm == o.bpm;
        }
    };

    explicit EchoDisplay(const EchoAnimation& animation);

    // Called once per timer tick, after the animation advanced.
    void show(const Scene& scene);

    void paint(juce::Graphics& g) override;
    void paintEchoScreen(juce::Graphics& g) const;

    EchoInfoBox& getInfoBox() { return infoBox; }

    // True while any spike of the current train still flares (its brightness still changes).
    static bool isFlaring(const EchoAnimation& animation, const Scene& scene);

private:
    void paintBanner(juce::Graphics& g, juce::Rectangle<float> s, float opacity) const;

    const EchoAnimation& echo;
    Scene scene;
    SteppedLevel banner; // alpha of the black over the hall
    bool sparksShown = false;
    bool flareShown = false;
    EchoInfoBox infoBox;
    mutable juce::Image shadedBanner; // the hall darkened for the current glow, device pixels
    mutable juce::uint8 shadedBannerAlpha = 0;
};
} // namespace vesk::gui
