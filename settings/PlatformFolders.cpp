/*
 * Wraps the environment, application-data and directory queries, with a Windows branch that calls
 * the wide system functions directly and another that uses the C library and JUCE. Failures come
 * back as empty values or false.
 */
#include "settings/PlatformFolders.h"

#if JUCE_WINDOWS
#include <windows.h>

#include <shlobj.h> // after windows.h, which it needs
#else
#include <cstdlib>
#endif

namespace vesk::settings
{
juce::String PlatformFolders::environmentVariable(const char* name)
{
#if JUCE_WINDOWS
    wchar_t buffer[32768] = {};
    const auto length = GetEnvironmentVariableW(juce::String(name).toWideCharPointer(), buffer, 32767);
    // When the buffer is too small the call returns the size it needs, not 0; such a value is
    // treated as unset.
    return length > 0 && length < 32767 ? juce::String(buffer) : juce::String();
#else
    const char* value = std::getenv(name);
    return value != nullptr ? juce::String::fromUTF8(value) : juce::String();
#endif
}

juce::File PlatformFolders::userApplicationDataFolder()
{
#if JUCE_WINDOWS
    wchar_t path[MAX_PATH + 1] = {};
    // FALSE asks for the path without creating the folder.
    if (SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE))
        return juce::File(juce::String(path));
    return {};
#else
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
}

bool PlatformFolders::directoryExists(const juce::File& directory)
{
#if JUCE_WINDOWS
    const auto attributes = GetFileAttributesW(directory.getFullPathName().toWideCharPointer());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    return directory.isDirectory();
#endif
}
} // namespace vesk::settings
