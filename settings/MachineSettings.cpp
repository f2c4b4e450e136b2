#include "settings/MachineSettings.h"

#include "settings/DataDirectory.h"

#include <cmath>

namespace vesk::settings
{
float MachineSettings::scaleFromText(const juce::String& text)
{
    const auto scale = static_cast<float>(text.getDoubleValue());
    if (std::isnan(scale))
        return 1.0f;
    return juce::jlimit(minScale, maxScale, scale);
}

bool MachineSettings::tooltipsFromText(const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

void MachineSettings::load()
{
    const auto file = getSettingsFile();
    if (!file.existsAsFile())
        return;

    juce::XmlDocument document(file);
    const auto root = document.getDocumentElement();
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
