/*
 * Turns the command line into a RenderOptions and supplies the usage text. One pass over the
 * arguments handles options, which may take the next argument as their value, and collects the
 * rest as file names. Number ranges are checked on the spot, while parameter settings stay as text
 * until renderFile has a processor to resolve them with. The timed changes are sorted at the end,
 * since the render loop needs them in frame order.
 */
#include "RenderOptions.h"

#include "CommandLine.h"
#include "NumberText.h"
#include "ParameterSettings.h"
#include "ToolError.h"
#include "engine/DelayProcessor.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vesk::tools
{
// The parameter list is built by describeParameters, but the defaults and limits in the text are
// typed in: change them together with RenderOptions and the checks below.
juce::String renderUsage()
{
    return "usage: vesk-render INPUT OUTPUT [--set ID=VALUE]... [--set-at FRAME:ID=VALUE]... [--bpm BPM]\n"
           "                   [--block N] [--tail SECONDS] [--bits 16|24|32] [--hq-saturation] [--json]\n"
           "\n"
           "Renders a mono or stereo WAV or AIFF file through VESK into a WAV file.\n"
           "  --set ID=VALUE  a parameter in its own units, before playback starts (repeatable)\n"
           "  --set-at FRAME:ID=VALUE\n"
           "                  a parameter from that frame (sample) on, as a host's automation sets it\n"
           "                  inside a block: the block is split there (repeatable)\n"
           "  --bpm BPM       a host tempo above 20 and below 999; without it VESK uses its fallback of\n"
           "                  150 BPM\n"
           "  --block N       processing block size (default 512)\n"
           "  --tail SECONDS  silence appended; by default the echoes ring out (at most 10 s)\n"
           "  --bits N        16 or 24-bit integer, or 32-bit float output (default 32)\n"
           "  --hq-saturation the saturator oversampled, so that its harmonics do not fold back\n"
           "                  (the plug-in's \"High-quality saturation\")\n"
           "  --json          print what was rendered\n"
           "\n"
           "Parameters:\n" +
           describeParameters();
}

RenderOptions parseRenderOptions(const juce::StringArray& args)
{
    RenderOptions options;
    juce::StringArray positional;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Moves i on to the value, so the loop's own step then passes it: for "--block 256" at
        // index 0 it returns argument 1 and parsing goes on at 2. Call it once per option, as each
        // call uses up an argument. A value may itself begin with "--".
        auto value = [&]() -> juce::String
        {
            if (i + 1 >= args.size())
                throw ToolError((arg + " needs a value").toStdString());
            return args[++i];
        };

        if (arg == "--set")
            options.settings.push_back(CommandLine::setting(arg, value()));
        else if (arg == "--set-at")
            options.changes.push_back(CommandLine::timedSetting(arg, value()));
        else if (arg == "--bpm")
        {
            // VESK plays at 150 BPM for any other host tempo: refuse what would not be used.
            using engine::DelayProcessor;
            const auto text = value();
            const auto bpm = parseNumberText(text);
            // The empty result is tested first, because only a parsed number may be dereferenced.
            if (!bpm || !DelayProcessor::isUsableTempo(*bpm))
                throw ToolError(("--bpm takes a tempo above " + juce::String(DelayProcessor::slowestTempo) +
                                 " and below " + juce::String(DelayProcessor::fastestTempo) + " BPM, not '" +
                                 text + "'")
                                    .toStdString());
            options.bpm = bpm;
        }
        else if (arg == "--block")
        {
            const auto text = value();
            const double n = requireNumber(arg, text, 1.0, 65536.0);
            // The number is parsed as a double, so 256.5 passes the range check and has to be
            // stopped here. What remains converts to int exactly.
            if (n != std::floor(n))
                throw ToolError(
                    ("--block takes a whole number of samples, not '" + text + "'").toStdString());
            options.blockSize = static_cast<int>(n);
        }
        else if (arg == "--tail")
            options.tailSeconds = requireNumber(arg, value(), 0.0, 3600.0);
        else if (arg == "--bits")
        {
            const auto text = value();
            // Compared as text, so spellings such as "24.0" are refused and getIntValue sees one
            // of three known strings.
            if (text != "16" && text != "24" && text != "32")
                throw ToolError(("--bits takes 16, 24 or 32, not '" + text + "'").toStdString());
            options.bits = text.getIntValue();
        }
        else if (arg == "--json")
            options.json = true;
        else if (arg == "--hq-saturation")
            options.highQualitySaturation = true;
        else if (arg.startsWith("--"))
            throw ToolError(("unknown option " + arg).toStdString());
        else
            positional.add(arg);
    }

    // Only a double dash marks an option, so an argument like "-x" counts as a file name here.
    if (positional.size() != 2)
        throw ToolError("expected an INPUT and an OUTPUT file");

    // Stable, so that changes on the same frame keep the order they were given in and the last one
    // given is applied last.
    std::stable_sort(options.changes.begin(), options.changes.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    // A relative path is taken from the working directory; getChildFile keeps an absolute one as
    // it is.
    options.input = juce::File::getCurrentWorkingDirectory().getChildFile(positional[0]);
    options.output = CommandLine::outputFile(positional[1]);
    return options;
}
} // namespace vesk::tools
