#pragma once

#include "engine/ParameterIds.h"

#include <string>
#include <utility>
#include <vector>

namespace vesk::tools
{
// The settings of VESK the benchmarks measure, in the parameters' own units.
struct VeskCase
{
    std::string name;
    std::vector<std::pair<const char*, float>> settings;
    std::string description;
    bool highQualitySaturation = false;
};

inline const std::vector<VeskCase>& veskCases()
{
    using engine::ParameterIds;
    const std::vector<std::pair<const char*, float>> allStages{
        {ParameterIds::feedback, 70.0f}, {ParameterIds::drive, 50.0f},   {ParameterIds::mod, 100.0f},
        {ParameterIds::duck, 50.0f},     {ParameterIds::pingpong, 1.0f}, {ParameterIds::width, 60.0f},
        {ParameterIds::offset, 20.0f},   {ParameterIds::sync, 0.0f},     {ParameterIds::timems, 350.0f}};
    const std::string described =
        "feedback 70, drive 50, mod 100, duck 50, ping-pong, width 60, offset 20, 350 ms";
    static const std::vector<VeskCase> cases{
        {"defaults", {}, "every parameter at its default (1/8D at 150 BPM, feedback 40, mix 30)"},
        {"all stages", allStages, described},
        {"all stages, HQ", allStages, described + ", high-quality saturation", true}};
    return cases;
}

// The tempo every host of the benchmark reports, VESK's own fallback.
constexpr double benchmarkTempo = 150.0;
} // namespace vesk::tools
