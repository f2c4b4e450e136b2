/*
 * Hosts one LV2 plug-in as a stereo contender. The constructor checks the port layout, sets the
 * control ports and activates the plug-in, after which each process call only passes the caller's
 * buffers on.
 */
#include "CalfVintageDelay.h"

namespace vesk::tools
{
const CalfVintageDelay::Settings& CalfVintageDelay::settings()
{
    // "Old Tape" is its most expensive medium; the feedback is the one of VESK's busy case.
    static const Settings values{{"medium", 2.0f}, {"feedback", 0.7f}};
    return values;
}

std::string CalfVintageDelay::describeSettings()
{
    // Written by hand, so it has to change together with the values in settings().
    return "medium \"Old Tape\" (2), feedback 0.7, every other control at its default";
}

CalfVintageDelay::CalfVintageDelay(const Lv2World& world, double sampleRate, int maxBlockSize)
    : plugin(world, uri, sampleRate, maxBlockSize)
{
    // process hands over exactly two pointers each way, so other port counts are refused before
    // activation.
    if (plugin.audioInputs() != 2 || plugin.audioOutputs() != 2)
        throw Lv2Error(std::string(uri) + " is not a stereo effect");
    for (const auto& [symbol, value] : settings())
        plugin.set(symbol, value);
    plugin.activate();
}

void CalfVintageDelay::process(const float* const* inputs, float* const* outputs, int frames)
{
    for (size_t ch = 0; ch < 2; ++ch)
    {
        ins[ch] = inputs[ch];
        outs[ch] = outputs[ch];
    }
    plugin.run(ins, outs, frames);
}
} // namespace vesk::tools
