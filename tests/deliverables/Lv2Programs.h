#pragma once

#include "TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

// The programs the LV2 tests drive, each in a process of its own: the console LV2 host, the
// offline renderer and the system's LV2 tools. Whatever a program writes on stderr (the
// framework's assertions among it) is kept apart from the JSON on stdout.
struct ProgramRun
{
    int exitCode = -1;
    juce::String output, errors;
    juce::var json;
};

inline ProgramRun runCommand(const juce::StringArray& program, const juce::StringArray& environment = {})
{
    const auto errors = juce::File::createTempFile("stderr");
    juce::StringArray command{"/usr/bin/env"};
    command.addArray(environment);
    command.addArray({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>\"$VESK_ERRORS\""});
    command.addArray(program);
    command.insert(1, "VESK_ERRORS=" + errors.getFullPathName());

    ProgramRun run;
    juce::ChildProcess process;
    if (process.start(command, juce::ChildProcess::wantStdOut))
    {
        run.output = process.readAllProcessOutput();
        process.waitForProcessToFinish(120000);
        run.exitCode = static_cast<int>(process.getExitCode());
        run.json = juce::JSON::parse(run.output);
    }
    run.errors = errors.loadFileAsString();
    errors.deleteFile();
    return run;
}

// The framework reports each failed assertion on its own line.
inline juce::StringArray assertionLines(const juce::String& text)
{
    juce::StringArray found;
    for (const auto& line : juce::StringArray::fromLines(text))
        if (line.contains("JUCE Assertion failure"))
            found.add(line);
    return found;
}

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
