#pragma once

#include <juce_core/juce_core.h>

// The few operating-system calls behind the machine settings. On Windows they are the shell and
// environment functions; elsewhere the platform's equivalents.
namespace platform
{
// The variable's value, or an empty string when it is unset.
juce::String environmentVariable(const char* name);

// The per-user folder for application data: the roaming AppData folder on Windows, the XDG
// config folder on Linux. Empty when it cannot be determined.
juce::File userApplicationDataFolder();

bool directoryExists(const juce::File& directory);
} // namespace platform
