/*
 * Turns a level into a colour by blending linearly between the two neighbouring stops of a fixed
 * four-stop ramp, clamping levels outside 0 to 1 first.
 */
#include "look/HeatColour.h"

#include <array>

namespace vesk::gui
{
namespace
{
struct Stop
{
    float position;
    juce::Colour colour;
};

const std::array<Stop, 4>& heatStops()
{
    static const std::array<Stop, 4> stops{{{0.0f, juce::Colour(0xff4a0208)},
                                            {0.42f, juce::Colour(0xffc20812)},
                                            {0.78f, juce::Colour(0xffff1e2b)},
                                            {1.0f, juce::Colour(0xffffe2e4)}}};
    return stops;
}
} // namespace

juce::Colour heatColour(float x)
{
    const auto& stops = heatStops();
    x = juce::jlimit(0.0f, 1.0f, x);
    // The first stop at or above x ends the segment: x = 0.6 lies between 0.42 and 0.78 and blends
    // them half and half.
    for (size_t j = 0; j < 3; ++j)
        if (x <= stops[j + 1].position)
            return stops[j].colour.interpolatedWith(
                stops[j + 1].colour, (x - stops[j].position) / (stops[j + 1].position - stops[j].position));
    return stops[3].colour; // only a NaN gets here
}
} // namespace vesk::gui
