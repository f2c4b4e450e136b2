#pragma once

#include <array>

namespace vesk::engine
{
// The signal path goes through a block in runs of at most this many samples; each stage hands on
// what it computed for a run in a buffer of this size, with room for one more group of four so
// that four-at-a-time loops may run past the end of a short run.
constexpr int maxRunLength = 64;

template <typename T> using RunBuffer = std::array<T, maxRunLength + 4>;
} // namespace vesk::engine
