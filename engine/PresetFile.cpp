/*
 * Converts between a user preset and the XML root of its file. Both directions go through
 * SavedState's preset code, so the parameter children are the same as in a saved state; only the
 * tag and the origin differ.
 */
#include "engine/PresetFile.h"

#include "engine/SavedState.h"
#include "settings/PresetFolder.h"

namespace vesk::engine
{
std::unique_ptr<juce::XmlElement> PresetFile::document(const juce::String& name,
                                                       const ParameterValues& values)
{
    Preset preset;
    preset.name = name;
    preset.values = values;
    auto tree = SavedState::presetTree(preset);
    auto xml = tree.createXml();
    xml->setTagName(settings::PresetFolder::rootTag);
    // The preset above has the default source, so the tree says "factory" and has no file
    // attribute; neither origin belongs in a file.
    xml->removeAttribute("source");
    return xml;
}

std::optional<Preset> PresetFile::preset(const juce::XmlElement& document, const juce::String& file)
{
    if (document.getTagName() != settings::PresetFolder::rootTag)
        return std::nullopt;
    // A file without a name (written by hand) is called by its file name, as the folder lists it.
    juce::XmlElement named(document);
    // The file "pads/Warm.xml" gives "Warm".
    if (named.getStringAttribute("name").trim().isEmpty())
        named.setAttribute(
            "name", file.fromLastOccurrenceOf("/", false, false).upToLastOccurrenceOf(".", false, false));
    auto preset = SavedState::readPreset(named);
    if (!preset)
        return std::nullopt;
    preset->source = Preset::Source::user;
    preset->file = file;
    return preset;
}
} // namespace vesk::engine
