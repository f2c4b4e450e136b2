#pragma once

#include <juce_core/juce_core.h>

namespace vesk::settings
{
// Window scale and tooltips belong to the computer, not to a project: they live in one small file
// shared by every instance of the plug-in and the standalone program. Each processor holds its
// own copy, filled when it is created and written back, whole, when the user changes a value.
class MachineSettings
{
public:
    static constexpr float minScale = 0.5f;
    static constexpr float maxScale = 2.0f;

    float uiScale = 1.0f;
    bool showTooltips = true;

    // Fills both values from the settings file; a missing or unreadable file, or a missing
    // attribute, leaves the value as it is.
    void load();

    // Fills both values from the text of a settings file, under the same rules.
    void loadFromText(const char* data, size_t size);

    // A settings file is a few hundred bytes: anything larger is not one.
    static constexpr size_t maxFileSize = 64 * 1024;

    // Replaces the file with both values. A failure is not reported: the values still apply
    // to this instance.
    void save() const;

    // Readers of the two attributes, as the file format defines them.
    static float scaleFromText(const juce::String& text);
    static bool tooltipsFromText(const juce::String& text);
};
} // namespace vesk::settings
