#include "settings/MachineSettings.h"

#include "settings/DataDirectory.h"
#include "settings/DecimalNumber.h"
#include "settings/NativePath.h"
#include "settings/StrictXml.h"

#include <cmath>

namespace vesk::settings
{
float MachineSettings::scaleFromText(const juce::String& text)
{
    // Like the framework's reading of a number: the number at the start, 0 when there is none.
    int used = 0;
    const auto scale = static_cast<float>(DecimalNumber::readPrefix(text, used).value_or(0.0));
    return juce::jlimit(minScale, maxScale, scale);
}

bool MachineSettings::tooltipsFromText(const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

void MachineSettings::load()
{
    // Only a small regular file is read: a link to a device or a pipe in its place must neither
    // block the host nor fill its memory.
    const auto file = getSettingsFile();
    std::error_code error;
    const auto status = std::filesystem::status(nativePath(file), error);
    if (error || !std::filesystem::is_regular_file(status))
        return;

    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return;
    juce::MemoryBlock text;
    stream.readIntoMemoryBlock(text, static_cast<ssize_t>(maxFileSize + 1));
    loadFromText(static_cast<const char*>(text.getData()), text.getSize());
}

void MachineSettings::loadFromText(const char* data, size_t size)
{
    // The file holds one element; a few more (and comments) are tolerated, nothing beyond.
    StrictXml::Limits limits;
    limits.maxBytes = maxFileSize;
    limits.maxDepth = 8;
    limits.maxElements = 64;
    limits.maxAttributes = 64;
    const auto root = StrictXml::parse(data, size, limits);
    if (root == nullptr)
        return;

    // Whatever the root is called, its attributes are read.
    uiScale = root->hasAttribute("uiScale") ? scaleFromText(root->getStringAttribute("uiScale")) : 1.0f;
    showTooltips =
        !root->hasAttribute("showTooltips") || tooltipsFromText(root->getStringAttribute("showTooltips"));
}

void MachineSettings::save() const
{
    juce::XmlElement root("VESKSETTINGS");
    root.setAttribute("uiScale", static_cast<double>(uiScale));
    root.setAttribute("showTooltips", showTooltips ? 1 : 0);

    // writeTo replaces the file through a temporary beside it, so a failed write leaves the old
    // file in place.
    root.writeTo(getSettingsFile());
}
} // namespace vesk::settings
