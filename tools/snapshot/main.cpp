// vesk-snapshot: pictures the editor offscreen, no display needed, the same PNG for the same
// arguments.
#include "EditorSnapshot.h"
#include "Headless.h"
#include "NumberText.h"
#include "ToolMain.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <iostream>

namespace
{
using namespace vesk::tools;

// The help text handed to runTool. Nothing ties it to the option names in parse or the area and
// panel names in the renderer, so a change there has to be repeated here by hand.
const char* const usage =
    "usage: vesk-snapshot OUTPUT.png [--scale S] [--set ID=VALUE]... [--peaks INL,INR,OUTL,OUTR]\n"
    "                     [--bpm BPM] [--delay-ms MS] [--onset TICK:LEVEL]... [--ticks N]\n"
    "                     [--own-tempo tap=BPM|set=BPM] [--audio-problem TEXT]\n"
    "                     [--preset NAME] [--panel settings|about] [--menu] [--preset-menu]\n"
    "                     [--hover-logo] [--hq-saturation] [--focus ID]\n"
    "                     [--entry ID [--entry-text TEXT] [--entry-return]] [--control-menu ID]\n"
    "                     [--area top|screen|tape|filter|controls]\n"
    "\n"
    "Renders the editor offscreen into a PNG, the same picture for the same arguments:\n"
    "a factory preset and parameters, published peaks, tempo and delay, VESK's own tempo, input\n"
    "onsets at timer ticks, the standalone's line about its audio, a panel, the logo or the preset\n"
    "menu (both need a display; the logo menu's \"High-quality saturation\" ticked with\n"
    "--hq-saturation) or the hovered logo. ID names a control by its parameter ID (sync, pingpong\n"
    "and dry are the switches, tap the TAP control, logo the logo button): the keyboard focus on it\n"
    "and its right-click menu need a display; --entry opens its typed-value field (readout: the\n"
    "echo display's delay, tempo: its tempo), with TEXT typed and, with\n"
    "--entry-return, Return pressed (a text that is not a value stays, marked). --area keeps one\n"
    "part of the editor.\n";

// Narrows the checked number to float. The option name is passed along with the text and the
// limits low and high.
float number(const juce::String& option, const juce::String& text, float low, float high)
{
    return static_cast<float>(requireNumber(option, text, low, high));
}

// Reads the arguments from left to right into a request. Repeated --set and --onset options add
// up, while for other options with a value the last one counts. Names of presets, panels, controls
// and areas are stored unchecked here and are tested during rendering.
SnapshotRequest parse(const juce::StringArray& args, juce::File& output)
{
    SnapshotRequest r;
    juce::StringArray positional;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Captures i by reference, so fetching a value also moves the loop past it. With "--scale
        // 2 out.png" the option is at 0, next() returns argument 1, and the loop goes on at 2. The
        // value is taken as it stands, even if it begins with "--".
        auto next = [&]() -> juce::String
        {
            if (i + 1 >= args.size())
                throw ToolError((arg + " needs a value").toStdString());
            return args[++i];
        };

        if (arg == "--scale")
            r.scale = number(arg, next(), 0.5f, 2.0f);
        else if (arg == "--set")
        {
            // Split at the first "=", so the value may contain more of them: "a=b=c" gives the ID
            // "a" and the value "b=c". Without "=" the whole text is the ID and the value is
            // empty.
            const auto s = next();
            r.settings.emplace_back(s.upToFirstOccurrenceOf("=", false, false),
                                    s.fromFirstOccurrenceOf("=", false, false));
        }
        else if (arg == "--peaks")
        {
            // The number of parts is checked before the loop indexes them. "0.5,0.4,0.3,0.2" sets
            // the input peaks to 0.5 and 0.4 and the output peaks to 0.3 and 0.2.
            const auto parts = juce::StringArray::fromTokens(next(), ",", "");
            if (parts.size() != 4)
                throw ToolError("--peaks takes four levels: INL,INR,OUTL,OUTR");
            for (int k = 0; k < 4; ++k)
                r.peaks[k] = number(arg, parts[k], 0.0f, 4.0f);
        }
        else if (arg == "--bpm")
            r.bpm = number(arg, next(), 20.5f, 998.0f);
        else if (arg == "--own-tempo")
            r.ownTempo = next();
        else if (arg == "--audio-problem")
            r.audioProblem = next();
        else if (arg == "--delay-ms")
            r.delayMs = number(arg, next(), 0.0f, 10000.0f);
        else if (arg == "--onset")
        {
            // "12:0.8" means level 0.8 at tick 12. The cast to int drops any fraction of the tick.
            const auto s = next();
            r.onsets.emplace_back(
                static_cast<int>(number(arg, s.upToFirstOccurrenceOf(":", false, false), 0, 100000)),
                number(arg, s.fromFirstOccurrenceOf(":", false, false), 0.0f, 4.0f));
        }
        else if (arg == "--ticks")
            r.ticks = static_cast<int>(number(arg, next(), 0, 100000));
        else if (arg == "--panel")
            r.panel = next();
        else if (arg == "--menu")
            r.menu = true;
        else if (arg == "--preset-menu")
            r.presetMenu = true;
        else if (arg == "--preset")
            r.preset = next();
        else if (arg == "--hover-logo")
            r.hoverLogo = true;
        else if (arg == "--hq-saturation")
            r.highQualitySaturation = true;
        else if (arg == "--focus")
            r.focus = next();
        else if (arg == "--entry")
            r.entry = next();
        else if (arg == "--entry-text")
            r.entryText = next();
        else if (arg == "--entry-return")
            r.entryReturn = true;
        else if (arg == "--control-menu")
            r.controlMenu = next();
        else if (arg == "--area")
            r.area = next();
        else if (arg.startsWith("--"))
            throw ToolError(("unknown option " + arg).toStdString());
        else
            positional.add(arg);
    }
    // Checked once all arguments are read, so the file name may stand before, between or after the
    // options.
    if (positional.size() != 1)
        throw ToolError("expected one OUTPUT.png");
    // Set only when the whole command line has been accepted; if parse throws, the caller's file
    // is left as it was.
    output = CommandLine::outputFile(positional[0]);
    return r;
}
} // namespace

int main(int argc, char* argv[])
{
    return runTool("vesk-snapshot", usage, argc, argv,
                   [](const juce::StringArray& args)
                   {
                       stayHeadlessWithoutDisplay();
                       // A console program is not a JUCE application, so it prepares Xlib for the
                       // framework's threads itself before a window exists (the keyboard focus needs
                       // the editor in one).
                       XInitThreads();
                       // Xlib's default handler prints a protocol error and exits the process.
                       // This one ignores the error, so the program carries on.
                       XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
                       // Has to exist before any component is created and to outlive them all. It
                       // is declared ahead of the request and the image, so it is destroyed after
                       // both.
                       const juce::ScopedJuceInitialiser_GUI framework;
                       juce::File output;
                       const auto request = parse(args, output);
                       const auto image = renderEditorSnapshot(request);
                       // A FileOutputStream on an existing file appends to it, so an older picture
                       // would stay in front of the new data. Deleting only after rendering also
                       // means that a failed request leaves the older picture alone.
                       output.deleteFile();
                       juce::FileOutputStream out(output);
                       juce::PNGImageFormat png;
                       // The stream is tested first, so nothing is written to a file that did not
                       // open.
                       if (!out.openedOk() || !png.writeImageToStream(image, out))
                           fail("cannot write " + output.getFullPathName());
                       return 0;
                   });
}
