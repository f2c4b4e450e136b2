/*
 * Sets one variable in the environment of the running process, replacing a value that is already
 * there.
 */
#include "EnvironmentVariable.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace vesk::test
{
void setEnvironmentVariable(const char* name, const juce::String& value)
{
#if JUCE_WINDOWS
    SetEnvironmentVariableW(juce::String(name).toWideCharPointer(), value.toWideCharPointer());
#else
    setenv(name, value.toRawUTF8(), 1);
#endif
}
} // namespace vesk::test
