#pragma once

#include <juce_core/juce_core.h>

namespace vesk::settings
{
// The few operating-system calls behind the machine settings. On Windows they are the shell and
// environment functions; elsewhere the platform's equivalents.
class PlatformFolders
{
public:
    // The variable's value, or an empty string when it is unset.
    static juce::String environmentVariable(const char* name);

    // The per-user folder for application data: the roaming AppData folder on Windows, the
    // framework's per-user config folder elsewhere. Empty when it cannot be determined.
    static juce::File userApplicationDataFolder();

    static bool directoryExists(const juce::File& directory);
};
} // namespace vesk::settings
