#pragma once

#include "CommandLine.h"
#include "ToolError.h"

#include <iostream>

namespace vesk::tools
{
namespace detail
{
template <typename Run> int reportingErrors(const char*, const juce::String&, Run& run)
{
    return run();
}

template <typename Error, typename... More, typename Run>
int reportingErrors(const char* name, const juce::String& afterError, Run& run)
{
    try
    {
        return reportingErrors<More...>(name, afterError, run);
    }
    catch (const Error& e)
    {
        std::cerr << name << ": " << e.what() << std::endl << afterError;
        return 2;
    }
}
} // namespace detail

// The frame of a console tool's main(): the command line as the platform hands it over, --help
// or -h (the usage on stdout, exit code 0, nothing else done), and a failed request as one line
// on stderr, "NAME: what went wrong", with exit code 2 (followed by the usage when no argument
// was given at all). `run` takes the arguments and returns the exit code; the error types it
// throws besides ToolError (a plug-in host's own) are the template arguments.
template <typename... Errors, typename Run>
int runTool(const char* name, const juce::String& usage, int argc, char* argv[], Run&& run)
{
    const auto args = CommandLine::arguments(argc, argv);
    if (CommandLine::wantsHelp(args))
    {
        std::cout << usage;
        return 0;
    }
    auto body = [&] { return run(args); };
    return detail::reportingErrors<ToolError, Errors...>(name, args.isEmpty() ? usage : juce::String(), body);
}
} // namespace vesk::tools
