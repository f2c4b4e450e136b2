#pragma once

#include <juce_core/juce_core.h>

namespace vesk::settings
{
// File names for the user's presets, safe on every platform the presets travel to: any script,
// but no separators or characters Windows refuses, no control characters, no reserved device
// names (CON, NUL, COM1 ...), no leading dot (hidden elsewhere), no trailing dots or spaces, and
// a bounded length.
struct PresetFileName
{
    static constexpr const char* extension = ".vesk";
    static constexpr size_t maxBytes = 120; // of the name before the extension, in UTF-8

    // The file name (with the extension) for a preset name; empty when nothing usable is left.
    static juce::String forName(const juce::String& name);
};
} // namespace vesk::settings
