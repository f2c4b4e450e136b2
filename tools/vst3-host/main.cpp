// vesk-vst3-host: a console host on JUCE's VST3 hosting, for checking a built module as a DAW sees it.
#include "CommandLine.h"
#include "HostCommands.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace
{
using namespace vesk::tools;

constexpr const char* usage = R"(usage:
  vesk-vst3-host describe BUNDLE
  vesk-vst3-host process BUNDLE IN.wav OUT.wav [--set NAME=VALUE]... [--block N] [--bpm BPM]
                        [--reactivate SECONDS]
  vesk-vst3-host state-roundtrip BUNDLE [--set NAME=VALUE]...
  vesk-vst3-host program BUNDLE INDEX      (chooses a program as a DAW's program menu does)
  vesk-vst3-host scan
  vesk-vst3-host editor BUNDLE [MILLISECONDS]
NAME is a parameter name as the plug-in reports it, VALUE its normalised value (0..1).
--reactivate deactivates and activates the plug-in before the first block at or after SECONDS.
Every command prints a JSON object; "assertions" lists the framework assertions that fired,
in the host or in the plug-in. OUT.wav is written as 32-bit float.
)";

// Everything written to stderr during a command, by this program or by the plug-in's own copy of
// the framework, is kept, so the framework's assertion reports can be returned with the result.
// It is passed on to the real stderr at the end.
class StderrCapture
{
public:
    // Keeps a duplicate of the real stderr so that finish can restore it. If the temporary file or
    // the duplicate cannot be made, nothing is redirected and finish returns an empty text.
    StderrCapture() : file(std::tmpfile()), original(dup(STDERR_FILENO))
    {
        // Redirects the descriptor itself, not a C++ stream, so output from code with its own copy
        // of the framework lands in the file as well.
        if (file != nullptr && original >= 0)
            dup2(fileno(file), STDERR_FILENO);
    }

    ~StderrCapture() { finish(); }

    // Works once: the cleared file pointer makes later calls, such as the destructor's after main
    // has called this, return an empty text.
    juce::String finish()
    {
        if (file == nullptr || original < 0)
            return {};
        // Text still buffered must reach the file before the descriptor points back to the real
        // stderr.
        std::fflush(stderr);
        std::cerr.flush();
        dup2(original, STDERR_FILENO);
        close(original);
        original = -1;

        juce::MemoryBlock text;
        std::rewind(file);
        char chunk[4096];
        // Reads until nothing is left: 10000 bytes arrive as 4096, 4096 and 1808.
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            text.append(chunk, n);
        std::fclose(file);
        file = nullptr;
        std::cerr << text.toString() << std::flush;
        return text.toString();
    }

private:
    std::FILE* file;
    int original;
};

// Kept apart from other tool errors so that main can print the usage and exit with 2 instead of 1.
struct UsageError : ToolError
{
    using ToolError::ToolError;
};

// An assertion that fires three times gives three lines, as duplicates are kept.
juce::var assertionLines(const juce::String& text)
{
    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines(text))
        if (line.contains("JUCE Assertion"))
            lines.add(line);
    return lines;
}

// Reads flag and value pairs from index `from` on. Settings are returned, while the other flags go
// straight into `options`; a null `options` means that the command takes nothing but --set.
NamedParameterValues parseSettings(const juce::StringArray& args, int from, ProcessOptions* options)
{
    NamedParameterValues settings;
    for (int i = from; i < args.size(); ++i)
    {
        const auto& flag = args[i];
        if (i + 1 >= args.size())
            throw UsageError("missing value after " + flag.toStdString());
        const auto value = args[++i];
        if (flag == "--set")
        {
            // Splits at the last '=', so a name may contain one: "A=B=0.5" sets "A=B" to 0.5.
            // Without any '=' the index is -1, and with an empty name it is 0; both are refused
            // below.
            const int eq = value.lastIndexOfChar('=');
            char* end = nullptr;
            const auto number = value.substring(eq + 1).toStdString();
            const float v = std::strtof(number.c_str(), &end);
            // An empty number needs its own test because strtof reads it as 0 with nothing left
            // over. The end pointer catches trailing text such as "0.5x", and the negated range
            // test also refuses NaN, for which both comparisons are false.
            if (eq <= 0 || number.empty() || *end != '\0' || !(v >= 0.0f && v <= 1.0f))
                throw UsageError("--set needs NAME=VALUE with VALUE in 0..1, not " + value.toStdString());
            settings.emplace_back(value.substring(0, eq), v);
        }
        else if (flag == "--block" && options != nullptr && value.getIntValue() > 0)
            options->blockSize = value.getIntValue();
        else if (flag == "--bpm" && options != nullptr && value.getDoubleValue() > 0.0)
            options->bpm = value.getDoubleValue();
        else if (flag == "--reactivate" && options != nullptr && value.getDoubleValue() >= 0.0)
            options->reactivateAt = value.getDoubleValue();
        else
            throw UsageError("unexpected argument " + flag.toStdString() + " " + value.toStdString());
    }
    return settings;
}

// Needs at least one argument, which main checks first. A known command with the wrong number of
// arguments falls through to the usage error at the end.
juce::var runCommand(const juce::StringArray& args)
{
    const auto& command = args[0];
    if (command == "describe" && args.size() == 2)
        return describePlugin(args[1]);
    if (command == "scan" && args.size() == 1)
        return scanDefaultLocations();
    if (command == "editor" && (args.size() == 2 || args.size() == 3))
        return showEditor(args[1], args.size() == 3 ? args[2].getIntValue() : 1000);
    // The digits-only test turns "-1" or "two" into a usage error.
    if (command == "program" && args.size() == 3 && args[2].containsOnly("0123456789"))
        return chooseProgram(args[1], args[2].getIntValue());
    if (command == "state-roundtrip" && args.size() >= 2)
        return roundTripState(args[1], parseSettings(args, 2, nullptr));
    if (command == "process" && args.size() >= 4)
    {
        ProcessOptions options;
        options.settings = parseSettings(args, 4, &options);
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        return processFile(args[1], cwd.getChildFile(args[2]), CommandLine::outputFile(args[3]), options);
    }
    throw UsageError("unknown command or wrong arguments");
}
} // namespace

int main(int argc, char* argv[])
{
    const auto args = CommandLine::arguments(argc, argv);
    if (args.isEmpty() || CommandLine::wantsHelp(args))
    {
        std::cout << usage;
        return args.isEmpty() ? 2 : 0;
    }

    juce::var result;
    juce::String failure;
    bool usageError = false;
    // Starts before the framework and is finished after the block below has shut it down, so
    // assertions from startup and shutdown are reported too.
    StderrCapture capture;
    {
        // A console program is not a JUCE application, so it prepares Xlib for the framework's
        // threads itself before any window exists.
        XInitThreads();
        // Xlib's default handler ends the process on a protocol error; this one ignores the error
        // so that the command can go on.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

        // Parameter and state calls of the hosting code need the framework's message machinery.
        const juce::ScopedJuceInitialiser_GUI framework;
        try
        {
            result = runCommand(args);
        }
        catch (const UsageError& e)
        {
            // This handler has to come before the one for ToolError, its base, which would
            // otherwise catch usage errors as well.
            failure = e.what();
            usageError = true;
        }
        catch (const ToolError& e)
        {
            failure = e.what();
        }
    }
    const auto captured = capture.finish();

    // On failure nothing goes to stdout, so a reader finds either a complete JSON object or no
    // output there.
    if (failure.isNotEmpty())
    {
        std::cerr << "vesk-vst3-host: " << failure << "\n";
        if (usageError)
            std::cerr << usage;
        return usageError ? 2 : 1;
    }

    if (auto* object = result.getDynamicObject())
        object->setProperty("assertions", assertionLines(captured));
    std::cout << juce::JSON::toString(result) << std::endl;
    return 0;
}
