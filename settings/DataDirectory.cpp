#include "settings/DataDirectory.h"

#include "settings/Identity.h"
#include "settings/PlatformFolders.h"

namespace vesk::settings
{
juce::File getDataDirectory()
{
    const auto fromEnvironment = PlatformFolders::environmentVariable("VESK_DATA_DIR");

    juce::File directory;
    if (fromEnvironment.isNotEmpty())
        directory = juce::File::getCurrentWorkingDirectory().getChildFile(fromEnvironment);
    else
    {
        // Without a known application-data folder, fall back to the working directory.
        auto base = PlatformFolders::userApplicationDataFolder();
        if (base == juce::File())
            base = juce::File::getCurrentWorkingDirectory();
        directory = base.getChildFile(Identity::maker).getChildFile(Identity::dataFolder);
    }

    if (!PlatformFolders::directoryExists(directory))
        directory.createDirectory(); // a failure shows later as a missing file

    return directory;
}

juce::File getSettingsFile()
{
    return getDataDirectory().getChildFile("settings.xml");
}
} // namespace vesk::settings
