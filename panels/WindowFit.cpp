/*
 * Works out which window scales fit a screen. forComponent captures a display's work area, fits
 * compares the scaled design size plus the frame with it, and scaleFor searches the offered sizes
 * using fits. Without an area every scale passes, so the saved one is kept.
 */
#include "panels/WindowFit.h"

namespace vesk::gui
{
namespace
{
constexpr float designWidth = 960.0f, designHeight = 640.0f;
} // namespace

WindowFit::WindowFit(juce::Rectangle<int> workArea, float hostScale) : area(workArea), host(hostScale) {}

WindowFit WindowFit::forComponent(const juce::Component& editor, float hostScale)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.displays.isEmpty())
        return {};
    // An editor without a window has no useful screen position, so the main display stands in.
    const auto* display = editor.isOnDesktop() || editor.getPeer() != nullptr
                              ? displays.getDisplayForRect(editor.getScreenBounds())
                              : displays.getPrimaryDisplay();
    if (display == nullptr)
        return {};
    return {display->userArea, hostScale};
}

bool WindowFit::fits(float userScale) const
{
    if (!area)
        return true;
    // The frame is added unscaled. At 1.0 the window needs 968 x 700, at 1.15 it needs 1112 x 796.
    const float s = host * userScale;
    return designWidth * s + frameWidth <= static_cast<float>(area->getWidth()) &&
           designHeight * s + frameHeight <= static_cast<float>(area->getHeight());
}

float WindowFit::scaleFor(float saved) const
{
    if (fits(saved))
        return saved;
    const float smallest = static_cast<float>(sizes.front()) * 0.01f;
    // Goes from large to small, relying on `sizes` being in ascending order. On a 1366 x 728 work
    // area with host scale 1, a saved 1.5 fails at 130 and 115 and returns 1.0.
    for (auto size = sizes.rbegin(); size != sizes.rend(); ++size)
    {
        const float scale = static_cast<float>(*size) * 0.01f;
        if (scale < saved && fits(scale))
            return scale;
    }
    // Reached when no smaller offered size fits: 1.5 becomes 0.75, while a saved 0.5 stays and is
    // not enlarged.
    return juce::jmin(saved, smallest);
}
} // namespace vesk::gui
