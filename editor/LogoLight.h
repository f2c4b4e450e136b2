#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// The red glow behind the logo, kept at full strength on the device's pixels and drawn at the
// glow's alpha: the same light as the gradient gives (its premultiplied colours scale with the
// alpha) for the cost of blending an image.
class LogoLight
{
public:
    // `g` is in design units with its origin on a whole device pixel.
    void draw(juce::Graphics& g, juce::Rectangle<float> logoArea, float alpha);

private:
    juce::Image light;
    juce::Rectangle<int> lightArea; // design units
    float lightScale = 0.0f;
};
} // namespace vesk::gui
