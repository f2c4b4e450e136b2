#pragma once

#include <array>

namespace vesk::engine
{
// The host parameters. Their IDs are the stable keys of saved projects and automation: never
// rename or reorder them; a new parameter goes after the last.
struct ParameterIds
{
    static constexpr const char* sync = "sync";
    static constexpr const char* time = "time";
    static constexpr const char* timems = "timems";
    static constexpr const char* offset = "offset";
    static constexpr const char* feedback = "feedback";
    static constexpr const char* mix = "mix";
    static constexpr const char* pingpong = "pingpong";
    static constexpr const char* lowcut = "lowcut";
    static constexpr const char* highcut = "highcut";
    static constexpr const char* drive = "drive";
    static constexpr const char* mod = "mod";
    static constexpr const char* duck = "duck";
    static constexpr const char* width = "width";
    static constexpr const char* dry = "dry";

    // Host index order.
    static constexpr std::array all{sync,   time,    timems, offset, feedback, mix,   pingpong,
                                    lowcut, highcut, drive,  mod,    duck,     width, dry};
};

// A boolean parameter is on above one half.
inline bool isOn(float rawValue) noexcept
{
    return rawValue > 0.5f;
}
} // namespace vesk::engine
