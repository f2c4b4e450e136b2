#pragma once

namespace vesk::engine
{
// Where the tempo of a block came from: the host, VESK's own tempo (tapped or typed), or, with
// neither, the fallback of 150 BPM.
enum class TempoSource
{
    fallback,
    host,
    tapped,
    typed
};
} // namespace vesk::engine
