#pragma once

#include "ToolError.h"

#include <juce_core/juce_core.h>
#if JUCE_WINDOWS
#include <juce_events/juce_events.h>
#endif

#include <iostream>
#include <utility>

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

    // "NAME=VALUE", as --set takes it: the two halves, trimmed.
    static std::pair<juce::String, juce::String> setting(const juce::String& option, const juce::String& text)
    {
        const auto name = text.upToFirstOccurrenceOf("=", false, false).trim();
        if (!text.containsChar('=') || name.isEmpty())
            fail(option + " takes NAME=VALUE, not '" + text + "'");
        return {name, text.fromFirstOccurrenceOf("=", false, false).trim()};
    }

    // "FRAME:NAME=VALUE", as --set-at takes it: a setting from that frame (sample) on.
    struct TimedSetting
    {
        juce::int64 frame;
        juce::String name, value;
    };
    static TimedSetting timedSetting(const juce::String& option, const juce::String& text)
    {
        const auto frame = text.upToFirstOccurrenceOf(":", false, false).trim();
        if (!text.containsChar(':') || frame.isEmpty() || !frame.containsOnly("0123456789") ||
            frame.length() > 15)
            fail(option + " takes FRAME:NAME=VALUE with a frame from 0 on, not '" + text + "'");
        const auto [name, value] = setting(option, text.fromFirstOccurrenceOf(":", false, false));
        return {frame.getLargeIntValue(), name, value};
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
