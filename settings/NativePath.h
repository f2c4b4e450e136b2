#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

namespace vesk::settings
{
// A file's path as the standard library's file system calls take it. Made from UTF-8, so that a
// name in any script reaches the wide calls of Windows intact (a plain string would be read in
// the machine's code page there).
inline std::filesystem::path nativePath(const juce::File& file)
{
    return std::filesystem::u8path(file.getFullPathName().toRawUTF8());
}
} // namespace vesk::settings
