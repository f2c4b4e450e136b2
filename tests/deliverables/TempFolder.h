#pragma once

#include <juce_core/juce_core.h>

// A fresh folder for one test, removed with everything in it at the end.
class TempFolder
{
public:
    explicit TempFolder(const char* prefix = "vesk-test") : folder(juce::File::createTempFile(prefix))
    {
        folder.createDirectory();
    }
    ~TempFolder() { folder.deleteRecursively(); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }
    juce::String path(const juce::String& name) const { return file(name).getFullPathName(); }

private:
    juce::File folder;
};
