#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// A component's picture on the device's pixel grid in two layers: a base that changes seldom,
// and what is drawn over it, which changes often in small places (sparks over a hall, say).
// Where only the upper layer changed, the base is copied back under it instead of being drawn
// again, so such a repaint costs its own area and the few drawings in it.
//
// Installed as the component's cached image: a plain repaint() of an area renews both layers
// there; repaintOverBase() renews only the upper one. The component's paint() calls
// drawOnto(), and its children are painted over it as usual.
class LayeredPixelCache : public juce::CachedComponentImage
{
public:
    // Each draws its layer in the component's own coordinates.
    using Layer = std::function<void(juce::Graphics&)>;

    LayeredPixelCache(juce::Component& owner, Layer base, Layer overBase);

    // Installs a cache on `owner` (the component owns it) and returns it.
    static LayeredPixelCache& attach(juce::Component& owner, Layer base, Layer overBase);

    // Repaints the area of the component keeping its base.
    void repaintOverBase(juce::Rectangle<int> area);

    // Copies the picture into `g` (from the component's paint()).
    void drawOnto(juce::Graphics& g) const;

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    void renderLayers();

    juce::Component& component;
    Layer drawBase, drawOverBase;
    juce::Image base, picture; // RGB: the component is opaque
    juce::Point<float> imageOffset;
    float imageScale = 0.0f;
    juce::RectangleList<int> baseInvalid, pictureInvalid; // component coordinates
    bool sparingBase = false;
};
} // namespace vesk::gui
