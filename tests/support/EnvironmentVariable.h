#pragma once

#include <juce_core/juce_core.h>

namespace vesk::test
{
// The process environment as the code under test reads it. On Windows that is the environment
// block of the process (GetEnvironmentVariableW), which the C runtime's getenv/putenv copy does not
// follow; elsewhere the C library's.
juce::String getEnvironmentVariable(const char* name); // empty when unset
void setEnvironmentVariable(const char* name, const juce::String& value);
} // namespace vesk::test
