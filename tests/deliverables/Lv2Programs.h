#pragma once

#include "ProgramRun.h"
#include "TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <optional>

// The console LV2 host, the offline renderer and the system's LV2 tools are driven through
// runCommand, each in a process of its own.
inline ProgramRun runLv2Host(const juce::StringArray& args)
{
    juce::StringArray program{VESK_LV2_HOST};
    program.addArray(args);
    program.addArray({"--bundle", VESK_LV2_BUNDLE});
    return runCommand(program);
}

// The LV2 path of a host that finds the bundle under test and the standard LV2 vocabularies, and no
// installed copy of VESK.
inline juce::String lv2Path()
{
    return "LV2_PATH=" + juce::File(VESK_LV2_BUNDLE).getParentDirectory().getFullPathName() + ":/usr/lib/lv2";
}

// The processor state inside an LV2 state file (lilv's, or a host's): the framework's binary
// block, stored as text under the plug-in's StateString key.
inline std::optional<juce::MemoryBlock> processorState(const juce::File& stateFile,
                                                       const juce::String& pluginUri)
{
    const auto ttl = stateFile.loadFileAsString();
    const auto key = "<" + pluginUri + ":StateString>";
    if (!ttl.contains(key))
        return std::nullopt;
    const auto text = ttl.fromFirstOccurrenceOf(key, false, false).fromFirstOccurrenceOf("\"", false, false);
    juce::MemoryBlock block;
    if (!block.fromBase64Encoding(text.upToFirstOccurrenceOf("\"", false, false)))
        return std::nullopt;
    return block;
}

// The parameter values in that processor state, by parameter ID, as written (empty when there is
// no state).
inline std::map<juce::String, float> savedParameterValues(const juce::File& stateFile,
                                                          const juce::String& pluginUri)
{
    std::map<juce::String, float> values;
    const auto block = processorState(stateFile, pluginUri);
    if (!block)
        return values;
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(block->getData(), static_cast<int>(block->getSize()));
    if (xml != nullptr)
        for (const auto* child : xml->getChildWithTagNameIterator("PARAM"))
            values[child->getStringAttribute("id")] = static_cast<float>(child->getDoubleAttribute("value"));
    return values;
}
