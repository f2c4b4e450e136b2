#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::gui
{
// Keeps a component's own painting (with its children) as an image on the device's pixel grid,
// and only repaints it where the component asks: when its parent repaints, the image is copied
// on whole device pixels. Unlike the framework's buffering, which scales the image into place
// and blurs it at fractional window scales, the picture is the one a direct paint would give.
class DevicePixelCache : public juce::CachedComponentImage
{
public:
    explicit DevicePixelCache(juce::Component& owner) : component(owner) {}

    // Installs a cache on `owner` (the component owns it).
    static void attach(juce::Component& owner);

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    // How many times the component itself was painted into the cache (for tests).
    int getRenderCount() const noexcept { return renders; }

    // Where a component's origin falls on the device, in device pixels, for a graphics context
    // whose physical scale is `physicalScale`.
    static juce::Point<float> deviceOriginOf(const juce::Component& component, float physicalScale);

private:
    juce::Component& component;
    juce::Image image;
    juce::Point<float> imageOffset; // fractional device position of the component's origin
    float imageScale = 0.0f;
    juce::RectangleList<int> invalid; // component coordinates
    int renders = 0;
};
} // namespace vesk::gui
