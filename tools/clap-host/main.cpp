// vesk-clap-host: a console CLAP host for audio effects. It prints what it did as JSON on stdout;
// a problem is one line on stderr, exit 2.
#include "AudioFiles.h"
#include "ClapPlugin.h"
#include "NumberText.h"
#include "ToolMain.h"
#include <clap/ext/note-ports.h>
#include <clap/ext/render.h>

#if JUCE_LINUX
#include "X11HostWindow.h"
#endif

#include <iostream>

namespace
{
using namespace vesk::tools;

// The defaults named in this text are set in Options, so a change to one needs the same change in
// the other.
constexpr const char* usage =
    R"(usage: vesk-clap-host describe PLUGIN.clap
       vesk-clap-host process PLUGIN.clap INPUT OUTPUT [--id ID] [--set NAME=VALUE]...
                      [--set-at FRAME:NAME=VALUE]... [--bpm BPM] [--block N] [--tail SECONDS]
                      [--load-state FILE] [--save-state FILE] [--reset SECONDS]...
                      [--reactivate SECONDS]...
       vesk-clap-host editor PLUGIN.clap [--id ID] [--set NAME=VALUE]... [--scale S]
                      [--seconds S] [--screenshot FILE.png]

describe  prints each plug-in's descriptor, audio ports, parameters and extensions.
process   runs INPUT (WAV or AIFF) through a new instance into OUTPUT (32-bit float WAV, one
          channel per audio output; a mono INPUT feeds every input channel).
editor    embeds the editor in a window of the host's (X11, needs a display), serves it for
          --seconds (default 2) and closes it; --screenshot saves what the window shows.
  --id          the plug-in's ID in a module with several (default: the first)
  --set         a parameter, before the instance starts (as a host restoring a project)
  --set-at      a parameter from that frame on, as an event inside the block that holds it
                NAME: the CLAP id, the parameter's name, or the framework parameter ID a
                clap-juce-extensions plug-in derives the CLAP id from; VALUE: a number in the
                parameter's range, or a text the plug-in reads (a label such as 1/8D)
  --bpm         a host transport rolling at this tempo
  --block       frames per block (default 512)
  --tail        seconds of silence after the input (default 0)
  --load-state  restore this state (as --save-state wrote it) before the instance starts;
                --set comes after it
  --save-state  save the state into this file after processing
  --reset       the plug-in's reset (as hosts call it on a jump of the transport) before the first
                block at or after SECONDS
  --reactivate  deactivate and activate the instance before the first block at or after SECONDS
  --scale       the host's scale for the editor (default 1)
)";

// The var takes shared ownership of the new object, so nothing here has to delete it.
juce::var object(std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* o = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        o->setProperty(name, value);
    return juce::var(o);
}

// Descriptor strings may be null; those become empty strings in the JSON.
juce::String text(const char* s)
{
    return s != nullptr ? juce::String::fromUTF8(s) : juce::String();
}

// Tests each flag of the table in turn, so the names come out in table order: stepped and
// automatable together give ["stepped", "automatable"]. A bit with no entry in the table is left
// out.
juce::var flagNames(clap_param_info_flags flags)
{
    static const std::pair<clap_param_info_flags, const char*> names[] = {
        {CLAP_PARAM_IS_STEPPED, "stepped"},
        {CLAP_PARAM_IS_PERIODIC, "periodic"},
        {CLAP_PARAM_IS_HIDDEN, "hidden"},
        {CLAP_PARAM_IS_READONLY, "readonly"},
        {CLAP_PARAM_IS_BYPASS, "bypass"},
        {CLAP_PARAM_IS_AUTOMATABLE, "automatable"},
        {CLAP_PARAM_IS_MODULATABLE, "modulatable"},
        {CLAP_PARAM_REQUIRES_PROCESS, "requires_process"},
        {CLAP_PARAM_IS_ENUM, "enum"}};
    juce::Array<juce::var> result;
    for (const auto& [flag, name] : names)
        if ((flags & flag) != 0)
            result.add(name);
    return result;
}

// IDs are unsigned 32-bit numbers and are widened to int64 for the JSON: as an int, 4294967295
// would print as -1. The same holds wherever a parameter ID is printed.
juce::var portsJson(const ClapPlugin& plugin, bool input)
{
    juce::Array<juce::var> ports;
    for (const auto& p : plugin.audioPorts(input))
        ports.add(object({{"id", static_cast<juce::int64>(p.id)},
                          {"name", juce::String(p.name)},
                          {"type", juce::String(p.type)},
                          {"channels", static_cast<int>(p.channels)},
                          {"main", (p.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0}}));
    return ports;
}

// Makes a real instance, because parameters, ports and extensions can only be asked of one and not
// of the descriptor. The instance is never activated and goes away on return.
juce::var describePlugin(const ClapModule& module, const clap_plugin_descriptor& d)
{
    ClapPlugin plugin(module, d.id);
    juce::Array<juce::var> features, parameters, apis;
    // The feature list ends with a null entry, and the list pointer itself may be null.
    for (auto* const* f = d.features; f != nullptr && *f != nullptr; ++f)
        features.add(text(*f));
    for (const auto& p : plugin.parameters())
        parameters.add(
            object({{"id", static_cast<juce::int64>(p.id)},
                    {"name", juce::String::fromUTF8(p.name.c_str())},
                    {"module", juce::String::fromUTF8(p.module.c_str())},
                    {"minimum", p.minimum},
                    {"maximum", p.maximum},
                    {"default", p.defaultValue},
                    {"default_text", juce::String::fromUTF8(plugin.text(p, p.defaultValue).c_str())},
                    {"flags", flagNames(p.flags)}}));
    for (const auto* api :
         {CLAP_WINDOW_API_X11, CLAP_WINDOW_API_WIN32, CLAP_WINDOW_API_COCOA, CLAP_WINDOW_API_WAYLAND})
        if (plugin.guiSupports(api))
            apis.add(api);
    auto* extensions = new juce::DynamicObject();
    for (const auto* id : {CLAP_EXT_AUDIO_PORTS, CLAP_EXT_PARAMS, CLAP_EXT_STATE, CLAP_EXT_GUI,
                           CLAP_EXT_LATENCY, CLAP_EXT_TAIL, CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT,
                           CLAP_EXT_NOTE_PORTS, CLAP_EXT_RENDER})
        extensions->setProperty(id, plugin.implements(id));
    return object({{"id", text(d.id)},
                   {"name", text(d.name)},
                   {"vendor", text(d.vendor)},
                   {"url", text(d.url)},
                   {"version", text(d.version)},
                   {"description", text(d.description)},
                   {"features", features},
                   {"audio_inputs", portsJson(plugin, true)},
                   {"audio_outputs", portsJson(plugin, false)},
                   {"parameters", parameters},
                   {"extensions", juce::var(extensions)},
                   {"gui_apis", apis}});
}

// The module is opened once and outlives each instance made from it in the loop; the plug-ins are
// described one after the other.
juce::var describe(const juce::File& file)
{
    const ClapModule module(file);
    juce::Array<juce::var> plugins;
    for (const auto* d : module.descriptors())
        plugins.add(describePlugin(module, *d));
    const auto& version = module.entry().clap_version;
    return object({{"file", file.getFullPathName()},
                   {"clap_version", juce::String(static_cast<int>(version.major)) + "." +
                                        juce::String(static_cast<int>(version.minor)) + "." +
                                        juce::String(static_cast<int>(version.revision))},
                   {"plugins", plugins}});
}

// Something done to the instance between blocks, from a given time on.
struct Restart
{
    enum class Kind
    {
        reset,
        reactivate
    };
    Kind kind;
    // Parsed values lie in 0 to 600, which leaves negative numbers free for process() to mark an
    // entry in its copy as done.
    double seconds;
};

// Holds the parsed options of both process and editor. An empty string means the option was not
// given, and an empty bpm means no transport at all, which is different from any tempo.
struct Options
{
    juce::String id, loadState, saveState, screenshot;
    std::vector<std::pair<juce::String, juce::String>> settings;
    std::vector<CommandLine::TimedSetting> timed;
    std::vector<Restart> restarts;
    std::optional<double> bpm;
    // Serves as both the loop step in process() and the largest block announced at activation, so
    // it must stay at least 1; parseOptions() asks for 1 to 8192.
    int block = 512;
    double tail = 0.0, scale = 1.0, seconds = 2.0;
};

// Reads strict pairs of option and value, starting at index `from`, the first argument after the
// positional ones (4 for process, 2 for editor). For options that hold one value the last one
// given wins, while --set, --set-at, --reset and --reactivate collect theirs in the order given.
Options parseOptions(const juce::StringArray& args, int from)
{
    Options o;
    for (int i = from; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (i + 1 >= args.size())
            fail("option " + arg + " needs a value");
        // Steps over the value as well, so whatever follows an option is its value, even if it
        // begins with dashes.
        const auto value = args[++i];
        if (arg == "--id")
            o.id = value;
        else if (arg == "--set")
            o.settings.push_back(CommandLine::setting(arg, value));
        else if (arg == "--set-at")
            o.timed.push_back(CommandLine::timedSetting(arg, value));
        else if (arg == "--bpm")
            o.bpm = requireNumber(arg, value, 1.0, 999.0);
        else if (arg == "--block")
            o.block = static_cast<int>(requireNumber(arg, value, 1.0, 8192.0));
        else if (arg == "--tail")
            o.tail = requireNumber(arg, value, 0.0, 600.0);
        else if (arg == "--load-state")
            o.loadState = value;
        else if (arg == "--save-state")
            o.saveState = value;
        else if (arg == "--reset" || arg == "--reactivate")
            o.restarts.push_back({arg == "--reset" ? Restart::Kind::reset : Restart::Kind::reactivate,
                                  requireNumber(arg, value, 0.0, 600.0)});
        else if (arg == "--scale")
            o.scale = requireNumber(arg, value, 0.25, 4.0);
        else if (arg == "--seconds")
            o.seconds = requireNumber(arg, value, 0.0, 600.0);
        else if (arg == "--screenshot")
            o.screenshot = value;
        else
            fail("unknown option " + arg);
    }
    return o;
}

// An absolute path comes back unchanged from getChildFile, so both kinds of path work. The
// juce::File constructor itself expects an absolute one.
juce::File fromWorkingDirectory(const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

// Loads the state first and queues the parameter values after it, so that a --set value wins over
// the one in the state. Callers run this before activation; process() then activates, while
// showEditor() sends the values with a flush.
void applySettings(ClapPlugin& plugin, const Options& o)
{
    if (o.loadState.isNotEmpty())
    {
        juce::MemoryBlock bytes;
        if (!fromWorkingDirectory(o.loadState).loadFileAsData(bytes))
            fail("cannot read " + o.loadState);
        const auto* data = static_cast<const char*>(bytes.getData());
        plugin.loadState(std::vector<char>(data, data + bytes.getSize()));
    }
    for (const auto& [name, value] : o.settings)
    {
        // Kept as a reference and not copied: the plug-in's list of pending values holds pointers
        // to parameters, and a copy would be gone after this pass of the loop.
        const auto& p = plugin.findParameter(name.toStdString());
        plugin.set(p, plugin.valueFromText(p, value.toStdString()));
    }
    for (const auto& t : o.timed)
    {
        const auto& p = plugin.findParameter(t.name.toStdString());
        // The frame makes this an event inside the block that holds it. With --block 512, frame
        // 1000 falls into the second block, at offset 1000 - 512 = 488.
        plugin.set(p, plugin.valueFromText(p, t.value.toStdString()), t.frame);
    }
}

// Every parameter's value and its text as the plug-in gives them, by name.
juce::var parameterValues(const ClapPlugin& plugin)
{
    // The names are the keys here, so of two parameters with the same name the later one stays.
    // The id within each entry tells which one it is.
    auto* values = new juce::DynamicObject();
    for (const auto& p : plugin.parameters())
    {
        const double v = plugin.value(p);
        values->setProperty(juce::String::fromUTF8(p.name.c_str()),
                            object({{"id", static_cast<juce::int64>(p.id)},
                                    {"value", v},
                                    {"text", juce::String::fromUTF8(plugin.text(p, v).c_str())}}));
    }
    return juce::var(values);
}

// The parameter values the plug-in sent back (its editor's changes, a loaded state's), in order.
juce::Array<juce::var> valuesSentBack(const ClapPlugin& plugin)
{
    // Adds one entry per stored event and merges nothing, so a parameter can appear several times.
    juce::Array<juce::var> sent;
    for (const auto& event : plugin.valuesSentBack())
        sent.add(object({{"id", static_cast<juce::int64>(event.param_id)}, {"value", event.value}}));
    return sent;
}

// Takes the plug-in by non-const reference because hostSide() is not a const method.
juce::Array<juce::var> logLines(ClapPlugin& plugin)
{
    juce::Array<juce::var> lines;
    for (const auto& line : plugin.hostSide().logLines)
        lines.add(juce::String(line));
    return lines;
}

// Renders the whole file in memory: read the input, check the channels, apply settings, activate,
// run block by block, then write the audio and the state. The code after each check relies on
// fail() not returning.
juce::var process(const juce::File& file, const juce::File& input, const juce::File& output, const Options& o)
{
    const auto audio = readAudioFile(input);
    if (!audio)
        fail("cannot read " + input.getFullPathName());

    // Declared before the plug-in so that it is destroyed after it: the instance runs code that
    // lives in the module.
    const ClapModule module(file);
    ClapPlugin plugin(module, o.id.toStdString());
    const int fileChannels = audio->samples.getNumChannels();
    const int ins = plugin.audioChannels(true), outs = plugin.audioChannels(false);
    // A mono file fits any number of inputs, zero included, since its one channel is repeated as
    // needed. Otherwise the counts must be equal: a stereo file is refused by a plug-in with one
    // input channel.
    if (fileChannels != 1 && fileChannels != ins)
        fail("the input has " + juce::String(fileChannels) + " channels, the plug-in " + juce::String(ins) +
             " input channels");
    if (outs < 1)
        fail("the plug-in has no audio output");

    applySettings(plugin, o);
    plugin.setTempo(o.bpm);
    // Comes after the settings, so that untimed values reach the plug-in before the first block.
    // The block size given here is the upper limit for each process() call below.
    plugin.activate(audio->sampleRate, o.block);

    const int inputFrames = audio->samples.getNumSamples();
    // Rounds the tail up to whole frames: 0.5 seconds at 44100 Hz add 22050 frames, and any tail
    // above zero adds at least one.
    const int total = inputFrames + static_cast<int>(std::ceil(o.tail * audio->sampleRate));
    juce::AudioBuffer<float> in(juce::jmax(1, fileChannels), total);
    // The copy below fills only the first inputFrames frames; this clearing is what makes the tail
    // silent.
    in.clear();
    for (int ch = 0; ch < fileChannels; ++ch)
        in.copyFrom(ch, 0, audio->samples, ch, 0, inputFrames);
    juce::AudioBuffer<float> out(outs, total);
    out.clear();

    // A copy, because the options are const and finished entries are marked in it.
    auto restarts = o.restarts;
    for (int start = 0; start < total; start += o.block)
    {
        for (auto& r : restarts)
            if (r.seconds >= 0.0 && r.seconds * audio->sampleRate <= start)
            {
                if (r.kind == Restart::Kind::reset)
                    plugin.reset();
                else
                {
                    // An active CLAP plug-in has to be deactivated before it can be activated
                    // again. Sample rate and block size stay the same, so the blocks that follow
                    // need no change.
                    plugin.deactivate();
                    plugin.activate(audio->sampleRate, o.block);
                }
                r.seconds = -1.0; // done
            }
        // The last block may be shorter: 1000 frames in blocks of 512 run as 512 and 488.
        const int n = juce::jmin(o.block, total - start);
        std::vector<const float*> inputs;
        // The pointers are made anew for each block because they include the offset `start`. For a
        // mono file every input points to channel 0.
        for (int i = 0; i < ins; ++i)
            inputs.push_back(in.getReadPointer(fileChannels == 1 ? 0 : i, start));
        std::vector<float*> outputs;
        for (int i = 0; i < outs; ++i)
            outputs.push_back(out.getWritePointer(i, start));
        plugin.process(inputs, outputs, n);
    }
    // Has to be read before deactivate(), as CLAP allows the latency query only while the plug-in
    // is active. The value is only reported: the output is written as it came, without shifting it
    // by the latency.
    const auto latency = plugin.latency();
    const auto tail = plugin.tail();
    plugin.deactivate();

    // The audio is written before the state, so a failure to save the state still leaves the
    // finished output file.
    if (!writeWavFile(output, out, audio->sampleRate))
        fail("cannot write " + output.getFullPathName());
    if (o.saveState.isNotEmpty())
    {
        const auto bytes = plugin.saveState();
        const auto target = fromWorkingDirectory(o.saveState);
        if (!target.replaceWithData(bytes.data(), bytes.size()))
            fail("cannot write " + target.getFullPathName());
    }

    // "frames" counts the tail as well. "tail" is null if the plug-in gave none, and is widened to
    // int64 because CLAP uses values from INT32_MAX up for an endless tail, which may not fit an
    // int.
    return object({{"frames", total},
                   {"channels", outs},
                   {"sample_rate", audio->sampleRate},
                   {"latency", static_cast<int>(latency)},
                   {"tail", tail ? juce::var(static_cast<juce::int64>(*tail)) : juce::var()},
                   {"parameters", parameterValues(plugin)},
                   {"sent_back", valuesSentBack(plugin)},
                   {"log", logLines(plugin)}});
}

#if JUCE_LINUX
// Opens the editor inside a window of the host, serves both for the set time, measures and
// optionally captures the result, then closes the editor. No audio is processed and the instance
// is not activated here.
juce::var showEditor(const juce::File& file, const Options& o)
{
    // Comes before the module is loaded and the instance made, since the plug-in's framework may
    // already connect to X at that point.
    X11HostWindow::prepareXlib();
    const ClapModule module(file);
    ClapPlugin plugin(module, o.id.toStdString());
    applySettings(plugin, o);
    // No block will carry the pending values here, so the flush sends them before the editor is
    // created.
    plugin.flush();

    // The size is a placeholder until guiSize() can be asked, which needs a created editor.
    X11HostWindow window(100, 100, plugin.descriptor().name);
    // Set before guiCreate() so that a request made during creation is answered too. Returning
    // true tells the plug-in that its request was accepted.
    plugin.hostSide().onResizeRequest = [&window](uint32_t width, uint32_t height)
    {
        window.resize(static_cast<int>(width), static_cast<int>(height));
        return true;
    };
    // The order follows the CLAP GUI sequence: create, read the size, set the parent, show. The
    // host's window gets its size before the editor is put into it.
    plugin.guiCreate(CLAP_WINDOW_API_X11, o.scale);
    const auto [width, height] = plugin.guiSize();
    window.resize(static_cast<int>(width), static_cast<int>(height));
    window.show();
    plugin.guiSetParent(CLAP_WINDOW_API_X11, window.handle());
    plugin.guiShow();

    const double end = juce::Time::getMillisecondCounterHiRes() + o.seconds * 1000.0;
    // Alternates between the plug-in's main-thread work, in slices of 20 ms, and the host's own X
    // events. It stops early once the plug-in reports its editor closed, and with --seconds 0 the
    // body never runs.
    while (juce::Time::getMillisecondCounterHiRes() < end && !plugin.hostSide().guiClosed)
    {
        plugin.serveMainThread(20.0);
        window.pump();
    }
    // Measured while the editor still exists; after guiDestroy() there may be no embedded window
    // left to measure.
    const auto shown = window.size();
    const auto embedded = window.embeddedSize();
    if (o.screenshot.isNotEmpty())
    {
        const auto target = fromWorkingDirectory(o.screenshot);
        // FileOutputStream appends to an existing file, so an old picture has to be removed first.
        target.deleteFile();
        juce::FileOutputStream stream(target);
        juce::PNGImageFormat png;
        // The window is captured only if the file could be opened, as the second test is skipped
        // otherwise.
        if (!stream.openedOk() || !png.writeImageToStream(window.capture(), stream))
            fail("cannot write " + target.getFullPathName());
    }
    const auto after = plugin.guiSize();
    plugin.guiDestroy();
    // Gives work that the plug-in put off while closing its editor a chance to run. The timer
    // count below is taken after this, so it shows the timers still registered once the editor is
    // gone.
    plugin.serveMainThread(50.0);

    // "size" is what the plug-in reported right after creation and "size_after" what it reported
    // at the end; "window" and "embedded" are the sizes the X server gave for the host's window
    // and the one inside it.
    return object({{"api", CLAP_WINDOW_API_X11},
                   {"scale", o.scale},
                   {"size", juce::Array<juce::var>{static_cast<int>(width), static_cast<int>(height)}},
                   {"size_after",
                    juce::Array<juce::var>{static_cast<int>(after.first), static_cast<int>(after.second)}},
                   {"window", juce::Array<juce::var>{shown.first, shown.second}},
                   {"embedded", juce::Array<juce::var>{embedded.first, embedded.second}},
                   {"timers", static_cast<int>(plugin.hostSide().timers.size())},
                   {"log", logLines(plugin)}});
}
#endif
} // namespace

// Hands the arguments to the lambda, whose return value is the exit code, with ClapError as the
// error type for runTool. Each command checks its argument count before indexing: process needs
// four, the command and three paths, before its options start.
int main(int argc, char* argv[])
{
    return runTool<ClapError>(
        "vesk-clap-host", usage, argc, argv,
        [](const juce::StringArray& args)
        {
            if (args.isEmpty())
            {
                std::cout << usage;
                return 2;
            }
            juce::var result;
            if (args[0] == "describe" && args.size() == 2)
                result = describe(fromWorkingDirectory(args[1]));
            else if (args[0] == "process" && args.size() >= 4)
                result = process(fromWorkingDirectory(args[1]), fromWorkingDirectory(args[2]),
                                 CommandLine::outputFile(args[3]), parseOptions(args, 4));
#if JUCE_LINUX
            else if (args[0] == "editor" && args.size() >= 2)
                result = showEditor(fromWorkingDirectory(args[1]), parseOptions(args, 2));
#endif
            else
                fail("unknown command; see --help");
            // Printed only after the command has finished, so a command that fails leaves no
            // partial JSON on stdout.
            std::cout << juce::JSON::toString(result) << std::endl;
            return 0;
        });
}
