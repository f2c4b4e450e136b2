// vesk-lv2-host: a console LV2 host on lilv, for any audio effect with control ports or patch
// parameters. It prints what it did as JSON on stdout; a problem is one line on stderr, exit 2.
#include "AudioFiles.h"
#include "Lv2Plugin.h"
#include "NumberText.h"
#include "ToolMain.h"

#include <iostream>

namespace
{
using namespace vesk::tools;

// The text leaves out the limits that parseOptions sets, such as 1 to 8192 frames for --block, 1
// to 999 for --bpm and 600 seconds at most for the times. A new option needs an entry here and a
// branch there.
constexpr const char* usage =
    R"(usage: vesk-lv2-host describe URI [--bundle DIR]
       vesk-lv2-host process URI INPUT OUTPUT [--bundle DIR] [--set NAME=VALUE]... [--bpm BPM]
                     [--bpm-once] [--block N] [--tail SECONDS] [--load-state FILE]
                     [--load-state-at SECONDS] [--preset URI] [--save-state DIR] [--ask SECONDS[=NAME]]...
                     [--reactivate SECONDS]...

describe  prints the plug-in's name, author, class, ports, parameters, UIs and presets.
process   runs INPUT (WAV or AIFF) through a new instance into OUTPUT (32-bit float WAV, one
          channel per audio output; a mono INPUT feeds every audio input).
  --bundle      load only this bundle (and the standard LV2 vocabularies), not the LV2 path
  --set         a control input port by symbol, or a parameter by URI or the URI's last part
  --bpm         send a rolling transport at this tempo with every block
  --bpm-once    send it with the first block only, as hosts do that send it when it changes
  --block       frames per block (default 512)
  --tail        seconds of silence after the input (default 0)
  --load-state  restore this state (state.ttl as saved) before processing; --set comes after
  --load-state-at  restore it with the first block at or after SECONDS instead
  --preset      load this preset (pset:Preset) before processing, after --load-state (at the start)
  --save-state  save the state into this folder after processing
  --ask         ask for every parameter's value (or NAME's) with the first block at or after
                SECONDS, as hosts do with a patch:Get
  --reactivate  deactivate and activate the instance before the first block at or after SECONDS
The JSON lists the parameter values the plug-in reported (the last of each) and every report
("messages": frame of the block, parameter, value).
)";

juce::var object(std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    // A DynamicObject is reference counted, so the raw pointer needs no delete: the var returned
    // at the end holds the reference and frees the object with its last copy. Properties keep the
    // order of the list, which is also their order in the printed JSON.
    auto* o = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        o->setProperty(name, value);
    return juce::var(o);
}

juce::var list(const std::vector<std::string>& items)
{
    juce::Array<juce::var> result;
    for (const auto& item : items)
        result.add(juce::String(item));
    return result;
}

// These words go into the JSON as they are. The switch has no default label, so a compiler that
// checks enum switches can point out a kind added later; until it gets a case, it would read
// "other".
const char* kindName(Lv2Port::Kind kind)
{
    switch (kind)
    {
    case Lv2Port::Kind::audio:
        return "audio";
    case Lv2Port::Kind::control:
        return "control";
    case Lv2Port::Kind::atom:
        return "atom";
    case Lv2Port::Kind::cv:
        return "cv";
    case Lv2Port::Kind::other:
        break;
    }
    return "other";
}

// Works from the inside out: a var made from an array copies it, so each nested array has to be
// complete before it is handed to object(). Something added to `ports` after the final return
// expression is built would not show up.
juce::var describeJson(const Lv2Description& d)
{
    juce::Array<juce::var> ports, parameters, uis;
    for (const auto& p : d.ports)
        ports.add(object({{"index", static_cast<int>(p.index)},
                          {"symbol", juce::String(p.symbol)},
                          {"name", juce::String(p.name)},
                          {"kind", kindName(p.kind)},
                          {"input", p.input},
                          {"designation", juce::String(p.designation)},
                          {"unit", juce::String(p.unit)},
                          {"minimum", p.minimum},
                          {"maximum", p.maximum},
                          {"default", p.defaultValue},
                          {"properties", list(p.properties)}}));
    for (const auto& p : d.parameters)
    {
        // Fresh for each parameter, so one without scale points gets an empty array instead of a
        // missing key.
        juce::Array<juce::var> points;
        for (const auto& [label, value] : p.scalePoints)
            points.add(object({{"label", juce::String(label)}, {"value", value}}));
        parameters.add(object({{"uri", juce::String(p.uri)},
                               {"label", juce::String(p.label)},
                               {"range", juce::String(p.range)},
                               {"unit", juce::String(p.unit)},
                               {"minimum", p.minimum},
                               {"maximum", p.maximum},
                               {"default", p.defaultValue},
                               {"scale_points", points}}));
    }
    for (const auto& ui : d.uis)
        uis.add(object({{"uri", juce::String(ui.uri)}, {"type", juce::String(ui.type)}}));
    juce::Array<juce::var> presets;
    for (const auto& preset : d.presets)
        presets.add(object({{"uri", juce::String(preset.uri)}, {"label", juce::String(preset.label)}}));
    return object({{"uri", juce::String(d.uri)},
                   {"name", juce::String(d.name)},
                   {"author", juce::String(d.author)},
                   {"class", juce::String(d.classUri)},
                   {"class_label", juce::String(d.classLabel)},
                   {"types", list(d.types)},
                   {"required_features", list(d.requiredFeatures)},
                   {"optional_features", list(d.optionalFeatures)},
                   {"extension_data", list(d.extensionData)},
                   {"latency_port", d.latencyPort},
                   {"ports", ports},
                   {"parameters", parameters},
                   {"uis", uis},
                   {"presets", presets}});
}

// Something done to the instance between blocks, from a given time on.
struct Event
{
    enum class Kind
    {
        // Not made by parseOptions: process adds it when both --load-state and --load-state-at are
        // given.
        loadState,
        ask,
        reactivate
    };
    Kind kind;
    // Counted from the start of the input. process overwrites it in its own copy once the event
    // has run.
    double seconds;
    std::string name; // the parameter asked for; empty for all
};

// What the command line asked for, before any of it is checked against the plug-in. Both commands
// fill it the same way, but describe uses only `bundle`.
struct Options
{
    juce::String bundle, loadState, preset, saveState;
    std::optional<double> loadStateAt;
    // In command-line order, which is the order process applies them in.
    std::vector<std::pair<std::string, float>> settings;
    std::vector<Event> events;
    std::optional<double> bpm;
    bool bpmOnce = false;
    // Also the largest block the plug-in is told to expect, so a run must not exceed it.
    int block = 512;
    double tail = 0.0;
};

// Reads options from index `from`, just past the command's fixed arguments. --set, --ask and
// --reactivate add up when repeated; for the others the last one wins, so "--block 64 --block 128"
// gives 128.
Options parseOptions(const juce::StringArray& args, int from)
{
    Options o;
    for (int i = from; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Handled ahead of the value check because it is the one option that takes no value.
        // Further down it would swallow the next argument, or fail as the last one.
        if (arg == "--bpm-once")
        {
            o.bpmOnce = true;
            continue;
        }
        if (i + 1 >= args.size())
            fail("option " + arg + " needs a value");
        // Moves `i` on so that the loop does not read the value as an option. Any text counts as a
        // value, even one that starts with dashes. For --ask it is split at the first "=":
        // "1.5=gain" asks for gain at 1.5 seconds, a plain "1.5" for all parameters.
        const auto value = args[++i];
        if (arg == "--bundle")
            o.bundle = value;
        else if (arg == "--set")
        {
            // Numbers only: LV2 gives a host no reading of a parameter's text.
            const auto [name, number] = CommandLine::setting(arg, value);
            // The limits are the same for every name; the range of the port or parameter itself is
            // not looked up here.
            o.settings.emplace_back(name.toStdString(), static_cast<float>(requireNumber(
                                                            "--set " + name, number, -1.0e9, 1.0e9)));
        }
        else if (arg == "--bpm")
            o.bpm = requireNumber(arg, value, 1.0, 999.0);
        else if (arg == "--block")
            o.block = static_cast<int>(requireNumber(arg, value, 1.0, 8192.0));
        else if (arg == "--tail")
            o.tail = requireNumber(arg, value, 0.0, 600.0);
        else if (arg == "--load-state")
            o.loadState = value;
        else if (arg == "--load-state-at")
            o.loadStateAt = requireNumber(arg, value, 0.0, 600.0);
        else if (arg == "--ask")
            o.events.push_back(
                {Event::Kind::ask,
                 requireNumber(arg, value.upToFirstOccurrenceOf("=", false, false), 0.0, 600.0),
                 value.fromFirstOccurrenceOf("=", false, false).toStdString()});
        else if (arg == "--reactivate")
            o.events.push_back({Event::Kind::reactivate, requireNumber(arg, value, 0.0, 600.0), {}});
        else if (arg == "--preset")
            o.preset = value;
        else if (arg == "--save-state")
            o.saveState = value;
        else
            fail("unknown option " + arg);
    }
    return o;
}

// Sets the instance up, runs the whole file through it in blocks, then writes the audio, the state
// if wanted, and returns the JSON. The order of the setup decides what wins: the state first, then
// the preset over it, then the single settings over both.
juce::var process(const juce::String& uri, const juce::File& input, const juce::File& output,
                  const Options& o)
{
    const auto audio = readAudioFile(input);
    if (!audio)
        fail("cannot read " + input.getFullPathName());

    // Must be declared before the plug-in, which keeps a reference to it: locals are destroyed in
    // reverse order, so the world outlives the instance.
    const Lv2World world(o.bundle.toStdString());
    Lv2Plugin plugin(world, uri.toStdString(), audio->sampleRate, o.block);
    const int fileChannels = audio->samples.getNumChannels();
    // A mono file suits any number of inputs; otherwise the counts must match. Two channels into a
    // plug-in with one input are refused, one channel into a plug-in with two is accepted.
    if (fileChannels != 1 && fileChannels != plugin.audioInputs())
        fail("the input has " + juce::String(fileChannels) + " channels, the plug-in " +
             juce::String(plugin.audioInputs()) + " audio inputs");

    if (o.loadStateAt && o.loadState.isEmpty())
        fail("--load-state-at needs --load-state");
    // Resolves a relative path against the working directory and keeps an absolute one. Used only
    // when --load-state was given.
    const auto stateFile =
        juce::File::getCurrentWorkingDirectory().getChildFile(o.loadState).getFullPathName().toStdString();
    // A copy, because `o` is const and events are marked as they run. A delayed state load is
    // added last, so it comes after any asks and reactivations due before the same block.
    auto events = o.events;
    if (o.loadState.isNotEmpty() && o.loadStateAt)
        events.push_back({Event::Kind::loadState, *o.loadStateAt, {}});
    else if (o.loadState.isNotEmpty())
        plugin.restoreState(stateFile);
    if (o.preset.isNotEmpty())
        plugin.loadPreset(o.preset.toStdString());
    for (const auto& [name, value] : o.settings)
        plugin.set(name, value);
    plugin.setTempo(o.bpm, o.bpmOnce);
    // Runs whatever has fallen due by the block starting at `frame`; events never split a block.
    // At 48000 Hz with 512-frame blocks, 0.5 seconds is frame 24000, so the event waits for the
    // block at 24064. One later than the last block start does not run.
    const auto due = [&](int frame)
    {
        // Goes through the list in its own order, not by time, when several events are due at
        // once.
        for (auto& e : events)
            if (e.seconds >= 0.0 && e.seconds * audio->sampleRate <= frame)
            {
                switch (e.kind)
                {
                case Event::Kind::loadState:
                    plugin.restoreState(stateFile);
                    break;
                case Event::Kind::ask:
                    plugin.ask(e.name);
                    break;
                case Event::Kind::reactivate:
                    plugin.deactivate();
                    plugin.activate();
                    break;
                }
                // Parsed times are 0 or more, so a negative one can mark the event as run and the
                // test above skips it from then on.
                e.seconds = -1.0; // done
            }
    };

    const int inputFrames = audio->samples.getNumSamples();
    // Rounds the tail up to whole frames: 0.0001 seconds at 44100 Hz is 4.41 frames and becomes 5.
    const int total = inputFrames + static_cast<int>(std::ceil(o.tail * audio->sampleRate));
    juce::AudioBuffer<float> in(juce::jmax(1, fileChannels), total);
    // A new AudioBuffer is not zeroed. The copy below fills only the input's frames, so this is
    // what makes the tail silent.
    in.clear();
    for (int ch = 0; ch < fileChannels; ++ch)
        in.copyFrom(ch, 0, audio->samples, ch, 0, inputFrames);
    if (plugin.audioOutputs() < 1)
        fail("the plug-in has no audio output");
    juce::AudioBuffer<float> out(plugin.audioOutputs(), total);
    out.clear();

    for (int start = 0; start < total; start += o.block)
    {
        // The last block may be shorter: 1000 frames in blocks of 512 run as 512 and 488.
        const int n = juce::jmin(o.block, total - start);
        std::vector<const float*> ins;
        // A mono file gives every input the same channel 0; otherwise input i reads channel i.
        for (int i = 0; i < plugin.audioInputs(); ++i)
            ins.push_back(in.getReadPointer(fileChannels == 1 ? 0 : i, start));
        std::vector<float*> outs;
        for (int i = 0; i < plugin.audioOutputs(); ++i)
            outs.push_back(out.getWritePointer(i, start));
        // Has to come before run, since a question asked here is sent with the block that follows.
        due(start);
        plugin.run(ins, outs, n);
    }
    plugin.deactivate();

    if (!writeWavFile(output, out, audio->sampleRate))
        fail("cannot write " + output.getFullPathName());
    // Saved after the last block, so it holds what the events and the processing left behind, not
    // just the settings at the start.
    if (o.saveState.isNotEmpty())
    {
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(o.saveState);
        if (!folder.createDirectory())
            fail("cannot make " + folder.getFullPathName());
        plugin.saveState(folder.getFullPathName().toStdString());
    }

    // Owned by nobody until it is wrapped in a juce::var in the return expression; the same goes
    // for `controls` below.
    auto* reported = new juce::DynamicObject();
    for (const auto& [name, value] : plugin.reportedParameters())
        reported->setProperty(juce::String(name), value);
    juce::Array<juce::var> messages;
    // Unlike the map above, this keeps repeated reports of one parameter. The cast picks the
    // 64-bit constructor of var, as int64_t can be a different type from juce::int64 on some
    // platforms.
    for (const auto& r : plugin.reports())
        messages.add(object({{"frame", static_cast<juce::int64>(r.frame)},
                             {"property", juce::String(r.uri)},
                             {"value", r.value}}));
    auto* controls = new juce::DynamicObject();
    // Selects by kind and not by direction, so control outputs are listed with the values they
    // hold after the run.
    for (const auto& port : plugin.description().ports)
        if (port.kind == Lv2Port::Kind::control)
            controls->setProperty(juce::String(port.symbol), plugin.control(port.symbol));
    return object({{"frames", total},
                   {"channels", plugin.audioOutputs()},
                   {"sample_rate", audio->sampleRate},
                   {"parameters", juce::var(reported)},
                   {"messages", messages},
                   {"controls", juce::var(controls)}});
}
} // namespace

int main(int argc, char* argv[])
{
    return runTool<Lv2Error>(
        "vesk-lv2-host", usage, argc, argv,
        [](const juce::StringArray& args)
        {
            juce::var result;
            // Fixed arguments come before the options, hence the start index 2 here and 4 for
            // process. A known command with too few arguments ends in the same message as an
            // unknown one.
            if (args[0] == "describe" && args.size() >= 2)
            {
                const auto o = parseOptions(args, 2);
                const Lv2World world(o.bundle.toStdString());
                // Reads the plug-in's data through lilv without creating an Lv2Plugin.
                result = describeJson(describe(world.get(), world.plugin(args[1].toStdString())));
            }
            else if (args[0] == "process" && args.size() >= 4)
                result = process(args[1], juce::File::getCurrentWorkingDirectory().getChildFile(args[2]),
                                 CommandLine::outputFile(args[3]), parseOptions(args, 4));
            else
                fail("unknown command; see --help");
            // Printed only once the command has finished, so one that fails leaves no half-written
            // JSON on stdout.
            std::cout << juce::JSON::toString(result) << std::endl;
            return 0;
        });
}
