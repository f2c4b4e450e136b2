#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Runs vesk-vst3-host as a process of its own and parses the JSON it prints. `environment`
// entries (NAME=VALUE) are added to the child's environment.
struct HostRun
{
    int exitCode = -1;
    juce::var json;
    juce::String output;
};

inline HostRun runProgram(const juce::StringArray& program, const juce::StringArray& environment = {})
{
    juce::StringArray command;
    if (!environment.isEmpty())
    {
        command.add("/usr/bin/env");
        command.addArray(environment);
    }
    command.addArray(program);
    juce::ChildProcess process;
    HostRun run;
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish(120000);
    run.exitCode = static_cast<int>(process.getExitCode());
    run.json = juce::JSON::parse(run.output);
    return run;
}

inline HostRun runHost(const juce::StringArray& args, const juce::StringArray& environment = {})
{
    juce::StringArray program{VESK_VST3_HOST};
    program.addArray(args);
    return runProgram(program, environment);
}

inline juce::StringArray strings(const juce::var& array)
{
    juce::StringArray result;
    if (const auto* items = array.getArray())
        for (const auto& item : *items)
            result.add(item.toString());
    return result;
}

// The framework assertions a host command reported, one per line ("" for none), so that a
// failing check shows them.
inline juce::String assertionText(const juce::var& result)
{
    return strings(result["assertions"]).joinIntoString("\n");
}
