#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// The look of the rotary knobs: arc track, value arc in the heat ramp, drop shadow, the knob image
// turning with the value, a hover disc and a glowing pointer. Steered by two component
// properties: "big" (the large image and proportions) and "origin" (where the value arc starts,
// 0..1; 0.5 for a bipolar knob). A knob with the keyboard focus has the focus mark in its corners.
class KnobLook : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // Everything the drawing depends on; drawRotarySlider reads it from the slider.
    struct KnobState
    {
        float sliderPos, startAngle, endAngle;
        bool big = false;
        float origin = 0.0f;
        bool hovered = false;
        bool focused = false; // has the keyboard focus: the focus mark in the corners
    };
    static void drawKnob(juce::Graphics& g, juce::Rectangle<int> area, const KnobState& state);

    // The proportions of both sizes, shared with the editor's knob bounds.
    struct Proportions
    {
        float radius, trackRadius, trackWidth, pointerStart, pointerEnd, pointerWidthFactor;
    };
    static Proportions proportions(float width, float height, bool big);

    // How strongly the value arc glows, 0..1, for a position and an origin.
    static float intensity(float sliderPos, float origin);
    // The wide glow under the value arc, for that intensity.
    static juce::Colour arcGlowColour(float intensity);
    // The scale that draws a knob image `imageWidth` pixels wide at `radius`.
    static float imageScale(float radius, int imageWidth);
};
} // namespace vesk::gui
