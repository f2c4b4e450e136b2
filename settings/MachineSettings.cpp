#include "settings/MachineSettings.h"

#include "engine/DelayProcessor.h"
#include "settings/PlatformFolders.h"

#include <cmath>

juce::File getDataDirectory()
{
    const auto fromEnvironment = platform::environmentVariable("VESK_DATA_DIR");

    juce::File directory;
    if (fromEnvironment.isNotEmpty())
        directory = juce::File::getCurrentWorkingDirectory().getChildFile(fromEnvironment);
    else
    {
        // Without a known application-data folder, fall back to the working directory.
        auto base = platform::userApplicationDataFolder();
        if (base == juce::File())
            base = juce::File::getCurrentWorkingDirectory();
        directory = base.getChildFile("Morv").getChildFile("Vesk");
    }

    if (!platform::directoryExists(directory))
        directory.createDirectory(); // a failure shows later as a missing file

    return directory;
}

juce::File getSettingsFile()
{
    return getDataDirectory().getChildFile("settings.xml");
}

namespace machineSettings
{
float scaleFromText(const juce::String& text)
{
    const auto scale = static_cast<float>(text.getDoubleValue());
    if (std::isnan(scale))
        return 1.0f;
    return juce::jlimit(minScale, maxScale, scale);
}

bool tooltipsFromText(const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}
} // namespace machineSettings

void DelayProcessor::loadMachineSettings()
{
    const auto file = getSettingsFile();
    if (!file.existsAsFile())
        return;

    juce::XmlDocument document(file);
    const auto root = document.getDocumentElement();
    if (root == nullptr)
        return;

    // Whatever the root is called, its attributes are read.
    uiScale = root->hasAttribute("uiScale")
                  ? machineSettings::scaleFromText(root->getStringAttribute("uiScale"))
                  : 1.0f;
    showTooltips = !root->hasAttribute("showTooltips") ||
                   machineSettings::tooltipsFromText(root->getStringAttribute("showTooltips"));
}

void DelayProcessor::saveMachineSettings()
{
    juce::XmlElement root("VESKSETTINGS");
    root.setAttribute("uiScale", static_cast<double>(uiScale));
    root.setAttribute("showTooltips", showTooltips ? 1 : 0);

    // writeTo replaces the file through a temporary beside it, so a failed write leaves the old
    // file in place. A failure is not reported: the values still apply to this instance.
    root.writeTo(getSettingsFile());
}
