#pragma once

#include "ProgramRun.h"
#include "TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

// The console CLAP host and the CLAP checker, each run in a process of its own on the bundle
// under test. The processor keeps its machine settings in a folder of the test's, not the user's.
inline ProgramRun runClapHost(const juce::String& command, const juce::StringArray& args,
                              const juce::StringArray& environment = {"DISPLAY=:99999"})
{
    juce::StringArray program{VESK_CLAP_HOST, command, VESK_CLAP_BUNDLE};
    program.addArray(args);
    return runCommand(program, environment);
}

// The wrapper marks what it leaves undone with an assertion that fires once per process (its
// "FIXME" lines, the first processed block among them); any other assertion is a fault.
inline juce::StringArray assertionsBeyondTheWrappers(const juce::String& errors)
{
    juce::StringArray placeholders;
    const auto wrapper = juce::File(VESK_CLAP_WRAPPER_SOURCE);
    const auto lines = juce::StringArray::fromLines(wrapper.loadFileAsString());
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains("FIXME(") && !lines[i].contains("#define"))
            placeholders.add(wrapper.getFileName() + ":" + juce::String(i + 1));
    juce::StringArray found;
    for (const auto& line : assertionLines(errors))
    {
        bool expected = false;
        for (const auto& p : placeholders)
            expected = expected || line.endsWith(p);
        if (!expected)
            found.add(line);
    }
    return found;
}
