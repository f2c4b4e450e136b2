#include "EnvironmentVariable.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace vesk::test
{
juce::String getEnvironmentVariable(const char* name)
{
#if JUCE_WINDOWS
    const juce::String wideName(name);
    const auto length = GetEnvironmentVariableW(wideName.toWideCharPointer(), nullptr, 0);
    if (length == 0)
        return {};
    juce::HeapBlock<wchar_t> value(length, true);
    GetEnvironmentVariableW(wideName.toWideCharPointer(), value.get(), length);
    return juce::String(value.get());
#else
    const char* value = std::getenv(name);
    return value != nullptr ? juce::String::fromUTF8(value) : juce::String();
#endif
}

void setEnvironmentVariable(const char* name, const juce::String& value)
{
#if JUCE_WINDOWS
    SetEnvironmentVariableW(juce::String(name).toWideCharPointer(), value.toWideCharPointer());
#else
    setenv(name, value.toRawUTF8(), 1);
#endif
}
} // namespace vesk::test
