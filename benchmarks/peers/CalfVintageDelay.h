#pragma once

#include "Lv2Plugin.h"
#include "StereoEffect.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vesk::tools
{
// Calf Vintage Delay (Debian's calf-plugins), hosted through lilv like any LV2 effect.
class CalfVintageDelay : public StereoEffect
{
public:
    static constexpr const char* uri = "http://calf.sourceforge.net/plugins/VintageDelay";

    // The control ports set away from their defaults, as printed beside the figures.
    using Settings = std::vector<std::pair<std::string, float>>;
    static const Settings& settings();
    static std::string describeSettings();

    // Throws Lv2Error when the plug-in is not installed.
    CalfVintageDelay(const Lv2World& world, double sampleRate, int maxBlockSize);

    std::string name() const override { return "Calf Vintage Delay (LV2)"; }
    void process(const float* const* inputs, float* const* outputs, int frames) override;

private:
    Lv2Plugin plugin;
    std::vector<const float*> ins{nullptr, nullptr};
    std::vector<float*> outs{nullptr, nullptr};
};
} // namespace vesk::tools
