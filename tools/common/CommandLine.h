#pragma once

#include "ToolError.h"

#include <juce_core/juce_core.h>
#if JUCE_WINDOWS
#include <juce_events/juce_events.h>
#endif

#include <iostream>

namespace vesk::tools
{
// What every tool does with its command line: --help or -h prints the usage on stdout and does
// nothing else; an output path that looks like an option is refused rather than created.
struct CommandLine
{
    static juce::StringArray arguments(int argc, char* argv[])
    {
#if JUCE_WINDOWS
        // Windows hands main() its arguments in the ANSI code page, which cannot hold every file
        // name; the framework reads the wide command line instead.
        juce::ignoreUnused(argc, argv);
        return juce::JUCEApplicationBase::getCommandLineParameterArray();
#else
        juce::StringArray args;
        for (int i = 1; i < argc; ++i)
            args.add(juce::String::fromUTF8(argv[i]));
        return args;
#endif
    }

    static bool wantsHelp(const juce::StringArray& args)
    {
        return args.contains("--help") || args.contains("-h");
    }

    // The file at `path`, relative to the working directory.
    static juce::File outputFile(const juce::String& path)
    {
        if (path.startsWith("-"))
            fail("'" + path + "' looks like an option, not an output path (write ./" + path +
                 " to mean a file)");
        return juce::File::getCurrentWorkingDirectory().getChildFile(path);
    }
};
} // namespace vesk::tools
