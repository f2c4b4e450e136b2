#pragma once

#include "ToolError.h"

#include <juce_core/juce_core.h>

#include <iostream>

namespace vesk::tools
{
// What every tool does with its command line: --help or -h prints the usage on stdout and does
// nothing else; an output path that looks like an option is refused rather than created.
struct CommandLine
{
    static juce::StringArray arguments(int argc, char* argv[])
    {
        juce::StringArray args;
        for (int i = 1; i < argc; ++i)
            args.add(juce::String::fromUTF8(argv[i]));
        return args;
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
