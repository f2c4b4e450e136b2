#pragma once

#include <juce_core/juce_core.h>

// A program the host tests drive, run in a process of its own. Whatever a program writes on stderr (the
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
