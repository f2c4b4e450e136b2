/*
 * Turns the bytes into a document, the document into a preset, and loads that preset into a
 * processor that lives on from input to input. Input refused at either of the first two stages
 * counts as a pass. For a preset that was read, the name is checked before loading, then the live
 * values, the changed mark and finally a round trip through the written form. The first failure
 * ends the check with its message.
 */
#include "ReaderChecks.h"

#include "engine/DelayProcessor.h"
#include "engine/PresetFile.h"
#include "settings/PresetFolder.h"

#include <cmath>

namespace vesk::test
{
std::string checkPresetReader(const uint8_t* data, size_t size)
{
    // Kept, as a host keeps its instance while the user goes through the presets.
    static auto& processor = *new engine::DelayProcessor();

    const auto document = settings::PresetFolder::parse(data, size);
    if (document == nullptr)
        return {};
    const auto preset = engine::PresetFile::preset(*document, "Fuzzed/Input.vesk");
    if (!preset)
        return {};
    if (preset->name.isEmpty() || preset->name.length() > engine::Preset::maxNameLength)
        return "a preset name of " + std::to_string(preset->name.length()) + " characters";

    processor.loadPreset(*preset);
    for (const auto& row : engine::parameterTable())
    {
        const float v = processor.parameters.getRawParameterValue(row.id)->load();
        // NaN answers false to both comparisons, so only the finite check catches it.
        if (!std::isfinite(v) || v < row.start || v > row.end)
            return std::string(row.id) + " holds " + std::to_string(v);
    }
    // A preset just loaded must count as unchanged. The loop only looks for the parameter to name
    // in the message; if no value differs, the mark alone is wrong and the general message below
    // is returned.
    if (processor.isPresetChanged())
    {
        const auto now = engine::SoundValues::current(processor.parameters);
        const auto wanted = processor.currentPreset().values;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != wanted[i])
                return std::string("the sound differs from the preset just loaded: ") +
                       engine::parameterTable()[i].id + " holds " + std::to_string(now[i]) + ", the preset " +
                       std::to_string(wanted[i]);
        return "the sound differs from the preset just loaded";
    }

    // What it writes back reads as the same preset.
    const auto written = engine::PresetFile::document(preset->name, preset->values);
    const auto again = engine::PresetFile::preset(*written, "Fuzzed/Input.vesk");
    if (!again || !again->sameAs(*preset))
        return "the preset written back reads differently";
    return {};
}
} // namespace vesk::test
