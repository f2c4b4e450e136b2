#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace vesk::settings
{
// The user's presets: one small file per preset in `Presets` under the data directory, so that
// every format and the standalone program share them, and sub-folders as categories. A file is a
// `VESKPRESET` element with the preset's `name` (what the values mean is the engine's). It is
// read by the strict reader within small limits, written through a temporary file beside it and
// a rename, so that a crash never leaves half a preset, and found again on every scan, so files
// added, changed or removed by hand show at once. Paths given to it are relative to the folder,
// '/' between their parts, and never lead out of it.
class PresetFolder
{
public:
    static constexpr const char* rootTag = "VESKPRESET";
    static constexpr size_t maxFileSize = 16 * 1024; // a preset is well under 1 KB
    static constexpr int maxDepth = 3;               // levels of sub-folders scanned
    static constexpr int maxFiles = 2000;            // files scanned, all folders together

    explicit PresetFolder(juce::File root);
    // `Presets` in the data directory (created when a preset is first saved).
    static PresetFolder inDataDirectory();

    const juce::File& getRoot() const { return root; }

    struct Entry
    {
        juce::String file;   // the path under the folder
        juce::String folder; // the sub-folder it lies in, empty at the top
        juce::String name;   // the name the file holds, or its file name when it cannot be read
        bool readable = false;
    };

    // Every preset file: the top level first, then each sub-folder, names in alphabetical order.
    std::vector<Entry> scan() const;

    // The sub-folders, in the order of the scan.
    juce::StringArray folders() const;

    // A preset file's root element; null when it is not a small regular file holding a preset.
    std::unique_ptr<juce::XmlElement> read(const juce::String& file) const;
    // The same for the bytes of a file.
    static std::unique_ptr<juce::XmlElement> parse(const void* data, size_t size);

    struct Outcome
    {
        enum Kind
        {
            done,
            exists, // another preset has that file name; nothing was changed
            failed  // nothing was changed; `error` says why
        };
        Kind kind = failed;
        juce::String file; // the preset's path under the folder
        juce::String error;
    };

    // Writes `preset` (a `VESKPRESET` element) under `name` into `folder`, its name attribute set
    // to `name`. A preset already there of the same file name (in any case) is replaced only when
    // `replace` says so.
    Outcome save(const juce::String& folder, const juce::String& name, const juce::XmlElement& preset,
                 bool replace) const;
    // Gives the preset a new name, and its file the name that goes with it.
    Outcome rename(const juce::String& file, const juce::String& newName, bool replace) const;
    Outcome remove(const juce::String& file) const;

    // The file or folder of a path under the folder; File() when the path would leave it.
    juce::File locate(const juce::String& path) const;

private:
    juce::String relativePath(const juce::File& file) const;
    juce::File findCaseInsensitive(const juce::File& folder, const juce::String& fileName) const;

    juce::File root;
};
} // namespace vesk::settings
