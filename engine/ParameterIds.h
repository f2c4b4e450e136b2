#pragma once

#include <array>
#include <cstddef>

namespace vesk::engine
{
// The host index of each parameter: its position among the host's parameters, in the parameter
// table and in every array of values in host index order. Never reorder: a new parameter goes
// after the last.
struct ParameterIndex
{
    enum : size_t
    {
        sync,
        time,
        timems,
        offset,
        feedback,
        mix,
        pingpong,
        lowcut,
        highcut,
        drive,
        mod,
        duck,
        width,
        dry,
        count
    };
};

// The host parameters' IDs. They are the stable keys of saved projects and automation: never
// rename one.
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

    // The IDs in host index order, each put at its parameter's index.
    static constexpr std::array<const char*, ParameterIndex::count> all = []
    {
        using I = ParameterIndex;
        std::array<const char*, I::count> ids{};
        ids[I::sync] = sync;
        ids[I::time] = time;
        ids[I::timems] = timems;
        ids[I::offset] = offset;
        ids[I::feedback] = feedback;
        ids[I::mix] = mix;
        ids[I::pingpong] = pingpong;
        ids[I::lowcut] = lowcut;
        ids[I::highcut] = highcut;
        ids[I::drive] = drive;
        ids[I::mod] = mod;
        ids[I::duck] = duck;
        ids[I::width] = width;
        ids[I::dry] = dry;
        return ids;
    }();
};

namespace detail
{
constexpr bool everyIndexHasAnId()
{
    for (const auto* id : ParameterIds::all)
        if (id == nullptr)
            return false;
    return true;
}
} // namespace detail
static_assert(detail::everyIndexHasAnId(), "every parameter index has its parameter's ID");

// A boolean parameter is on above one half.
inline bool isOn(float rawValue) noexcept
{
    return rawValue > 0.5f;
}
} // namespace vesk::engine
