#pragma once

#include <juce_core/juce_core.h>

namespace vesk::settings
{
// The folder of the machine settings: VESK_DATA_DIR when set, otherwise Morv/Vesk in the user's
// application-data folder. It is created when missing, on every call.
juce::File getDataDirectory();

// settings.xml in the data directory.
juce::File getSettingsFile();
} // namespace vesk::settings
