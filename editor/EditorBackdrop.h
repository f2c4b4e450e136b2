#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vesk::gui
{
// Everything of the editor that lies under its live parts and changes only with the glow: the
// stone, its darkening, the veins, the top shade and the static decorations over them (frames,
// section titles, knob names). Kept as one picture on the device's pixel grid; remade when the
// glow changes what the eye can see or the window scale changes, and otherwise copied.
class EditorBackdrop
{
public:
    // Draws the static decorations into a transparent image, in design units.
    using Decorations = std::function<void(juce::Graphics&)>;

    explicit EditorBackdrop(Decorations drawDecorations) : decorations(std::move(drawDecorations)) {}

    // A band across the whole width (design units) that an opaque part always covers: its rows
    // are not composited.
    void setCoveredBand(float top, float bottom)
    {
        coveredTop = top;
        coveredBottom = bottom;
    }

    // What the glow does to it: the black over the stone and the veins' opacity (alpha bytes).
    // True when that changes the picture (the editor then repaints it all).
    bool setShading(juce::uint8 darkening, juce::uint8 veinsOpacity);

    // Copies the picture into `g`, whose user space is the editor's design space (its origin on a
    // whole device pixel).
    void draw(juce::Graphics& g, juce::Rectangle<int> designBounds);

private:
    void rebuildLayers(int width, int height, float scale);
    void composite();

    Decorations decorations;
    struct Shading
    {
        juce::uint8 darkening = 0, veins = 0;
        bool operator!=(const Shading& o) const { return darkening != o.darkening || veins != o.veins; }
    };
    Shading shading, composedShading;
    float layerScale = 0.0f;
    // The layers on the device's pixels, premultiplied 0xAARRGGBB: the visible part of the stone
    // and of the veins, and the static decorations as runs of the rows they touch.
    struct Span
    {
        int y, x, length;
        size_t offset; // into ornaments
    };
    std::vector<juce::uint32> stone, veins, ornaments, row;
    std::vector<Span> spans;
    juce::Image picture;            // RGB: the composite
    std::vector<juce::uint8> shade; // alpha of the top shade per device row
    bool composed = false;
    float coveredTop = 0.0f, coveredBottom = 0.0f;
};
} // namespace vesk::gui
