#pragma once

#include <juce_core/juce_core.h>

// Window scale and tooltips belong to the computer, not to a project: they live in one small file
// shared by every instance of the plug-in and the standalone program.
//
// The folder is VESK_DATA_DIR when set, otherwise Morv/Vesk in the user's application-data
// folder. It is created when missing, on every call.
juce::File getDataDirectory();

// settings.xml in the data directory.
juce::File getSettingsFile();

namespace machineSettings
{
inline constexpr float minScale = 0.5f;
inline constexpr float maxScale = 2.0f;

// Readers of the two attributes, as the file format defines them.
float scaleFromText(const juce::String& text);
bool tooltipsFromText(const juce::String& text);
} // namespace machineSettings
