#pragma once

#include "engine/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace vesk::engine
{
// The plug-in state that hosts keep in their projects: the framework's binary block (magic,
// length, UTF-8 XML text, zero byte) holding a `VESK` element with one `PARAM` per parameter,
// its `id` and its `value` in the parameter's own units.
//
// Reading is strict about the block and the XML (a block that fails any check is damaged and
// changes nothing) and keeps one clear rule for what it finds inside: only `PARAM` children
// count, and of those only the first one for each known parameter; everything else is ignored.
struct SavedState
{
    // The whole block is refused beyond this; a state of this product is under 1 KB.
    static constexpr size_t maxTextSize = 64 * 1024;

    // What a block says about each parameter, in host index order: nothing (the parameter keeps
    // its value), or the value to take, finite and within the parameter's range. A `PARAM`
    // without `value` gives the parameter's default; a value that is not a number is ignored,
    // and an infinite one takes the nearer end of the range.
    using Values = std::array<std::optional<float>, ParameterIds::all.size()>;

    // Nothing when the block is not a state of this product or is damaged.
    static std::optional<Values> read(const void* data, int sizeInBytes);
};
} // namespace vesk::engine
