#pragma once

#include <juce_core/juce_core.h>

namespace vesk::test
{
// Sets a variable where the code under test reads it (PlatformFolders::environmentVariable). On
// Windows that is the environment block of the process (SetEnvironmentVariableW), which the C
// runtime's getenv/putenv copy does not follow; elsewhere the C library's.
void setEnvironmentVariable(const char* name, const juce::String& value);
} // namespace vesk::test
