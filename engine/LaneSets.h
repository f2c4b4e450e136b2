#pragma once

namespace vesk::engine
{
// The lane sets the signal path can run on (Lanes.h), and which of them this build and this
// processor have. All give the same samples; the widest one present runs unless a test asks for
// another.
enum class LaneSet
{
    portable,
    sse2,
    avx2
};

// Built into this program and supported by the processor it runs on (AVX2 also needs the
// operating system to keep the wide registers).
bool isAvailable(LaneSet set) noexcept;

// The widest available set.
LaneSet widestAvailable() noexcept;

const char* nameOf(LaneSet set) noexcept;
} // namespace vesk::engine
