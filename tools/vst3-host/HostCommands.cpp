/*
 * Runs the commands of the console host against plug-ins loaded through JUCE's VST3 hosting and
 * returns the findings as JSON objects. A command given a bundle resolves it with findPlugin,
 * makes its instance with loadPlugin and works on it through the small helpers of the unnamed
 * namespace. The instance pointer's deleter runs the message loop, so JUCE's message manager must
 * exist until the command has returned. Problems leave a command through fail, so a caller gets
 * either a whole result or an exception.
 */
#include "HostCommands.h"

#include "AudioFiles.h"
#include "FixedTempoPlayHead.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <cstring>

namespace vesk::tools
{
namespace
{
// A relative bundle path is taken from the working directory, an absolute one is kept. A bundle
// may describe several plug-ins; the first one is used. The description is returned as a copy
// because the array deletes its own objects at the end of this function.
juce::PluginDescription findPlugin(const juce::String& bundle)
{
    const auto path = juce::File::getCurrentWorkingDirectory().getChildFile(bundle).getFullPathName();
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, path);
    if (types.isEmpty())
        fail("no VST3 plug-in found in " + path);
    return *types.getFirst();
}

// A DAW's message loop runs all the time; this host runs it only while it shows an editor. The
// plug-in may have posted messages meanwhile (on JUCE 8 a plug-in is served by the host's run loop:
// a fake mouse move for each component of an editor made only to ask whether there is one), so
// they are delivered before the plug-in goes, as a DAW would have delivered them. Left pending,
// the plug-in's framework shuts down with them queued and asserts.
struct DeliverMessagesThenDelete
{
    // Also runs when fail unwinds a command after loading, so error exits deliver the pending
    // messages too.
    void operator()(juce::AudioPluginInstance* instance) const
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        delete instance;
    }
};
using PluginInstance = std::unique_ptr<juce::AudioPluginInstance, DeliverMessagesThenDelete>;

PluginInstance loadPlugin(const juce::PluginDescription& description, double rate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription(description, rate, blockSize, error);
    if (instance == nullptr)
        fail("could not create the plug-in: " + error);
    // Ownership moves from JUCE's plain unique_ptr to the one with the message-delivering deleter.
    // Returning the plain one would delete the instance with its messages still queued.
    return PluginInstance(instance.release());
}

// The name must match exactly, including case; with duplicate names the first parameter wins. The
// reference belongs to the instance and is valid only as long as it lives. No return follows fail
// because it throws.
juce::AudioProcessorParameter& parameterNamed(juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName(1024) == name)
            return *p;
    fail("the plug-in has no parameter named \"" + name + "\"");
}

// Values are set in the order given, so for a name listed twice, 0.2 and then 0.7, the parameter
// ends at 0.7. An unknown name stops the loop with the earlier values already set.
void applySettings(juce::AudioPluginInstance& instance, const NamedParameterValues& settings)
{
    for (const auto& [name, value] : settings)
        parameterNamed(instance, name).setValue(value);
}

// Entries keep the plug-in's parameter order, so two lists taken from the same plug-in can be
// compared index by index. The text is the plug-in's own wording for the value beside it.
juce::var parameterValues(juce::AudioPluginInstance& instance)
{
    juce::Array<juce::var> values;
    for (auto* p : instance.getParameters())
    {
        // The raw pointer gets its owner when it is wrapped in a var, which counts references;
        // from then on the array keeps the object alive.
        auto* entry = new juce::DynamicObject();
        entry->setProperty("name", p->getName(1024));
        entry->setProperty("value", p->getValue());
        entry->setProperty("text", p->getText(p->getValue(), 1024));
        values.add(juce::var(entry));
    }
    return values;
}

// Only parameters of the hosted kind carry an ID; for others the result is an empty string.
juce::String parameterId(const juce::AudioProcessorParameter& p)
{
    if (const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(&p))
        return hosted->getParameterID();
    return {};
}

juce::AudioProcessor::BusesLayout layoutOf(const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    layout.outputBuses.add(out);
    return layout;
}

// Asks about each pairing of the five sets, 25 entries in all, with the output changing fastest:
// stereo in (1) with LCR out (2) is at index 1 * 5 + 2 = 7. It must run before the plug-in is
// prepared.
juce::var probeLayouts(juce::AudioPluginInstance& instance)
{
    using Set = juce::AudioChannelSet;
    const Set candidates[] = {Set::mono(), Set::stereo(), Set::createLCR(), Set::quadraphonic(),
                              Set::create5point1()};
    juce::Array<juce::var> result;
    for (const auto& in : candidates)
        for (const auto& out : candidates)
        {
            auto* entry = new juce::DynamicObject();
            entry->setProperty("in", in.getSpeakerArrangementAsString());
            entry->setProperty("out", out.getSpeakerArrangementAsString());
            entry->setProperty("supported", instance.checkBusesLayoutSupported(layoutOf(in, out)));
            result.add(juce::var(entry));
        }
    return result;
}

// Both character types are 16 bits wide, so the cast only changes the type. The text is read up to
// its terminating zero, and characters outside ASCII are kept.
juce::String fromString128(const Steinberg::Vst::String128 text)
{
    return juce::String(
        juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(text)));
}

// The program lists as the plug-in's unit interface reports them. JUCE's host lists programs only
// when the plug-in also has a program-change parameter, which many hosts do not require.
juce::var unitProgramLists(juce::AudioPluginInstance& instance)
{
    // The visitor's pointer stays null unless JUCE presents the instance as a VST3 client, in
    // which case the function returns an empty list. The component is not released here, as no
    // reference was taken for it.
    struct ComponentOf : juce::ExtensionsVisitor
    {
        Steinberg::Vst::IComponent* component = nullptr;
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
    } visitor;
    instance.getExtensions(visitor);

    juce::Array<juce::var> lists;
    Steinberg::Vst::IUnitInfo* units = nullptr;
    if (visitor.component == nullptr ||
        visitor.component->queryInterface(Steinberg::Vst::IUnitInfo_iid, reinterpret_cast<void**>(&units)) !=
            Steinberg::kResultOk ||
        units == nullptr)
        return lists;

    for (Steinberg::int32 i = 0; i < units->getProgramListCount(); ++i)
    {
        Steinberg::Vst::ProgramListInfo info{};
        if (units->getProgramListInfo(i, info) != Steinberg::kResultOk)
            continue;
        juce::StringArray names;
        for (Steinberg::int32 k = 0; k < info.programCount; ++k)
        {
            Steinberg::Vst::String128 name{};
            // A name that cannot be read becomes an empty string instead of being left out, so a
            // name's position in the list remains its program index.
            names.add(units->getProgramName(info.id, k, name) == Steinberg::kResultOk ? fromString128(name)
                                                                                      : juce::String());
        }
        auto* entry = new juce::DynamicObject();
        entry->setProperty("name", fromString128(info.name));
        entry->setProperty("programs", names);
        lists.add(juce::var(entry));
    }
    // Gives back the reference that queryInterface added. Nothing between the query and this line
    // returns early, so a new exit there would have to release it as well.
    units->release();
    return lists;
}

// A JUCE plug-in's own state as XML text: the binary block (magic "VC2!") inside the component
// state that JUCE's hosting keeps as base64 text. Empty when there is none.
juce::String juceStateXml(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation(hostState);
    // The host's state is itself XML in JUCE's binary form, with the component state as the text
    // of a child element. A state that does not parse, or has no such child, ends in the empty
    // result below.
    const auto wrapper =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    const auto* component = wrapper != nullptr ? wrapper->getChildByName("IComponent") : nullptr;
    juce::MemoryBlock bytes;
    if (component == nullptr || !bytes.fromBase64Encoding(component->getAllSubText()))
        return {};
    const auto* data = static_cast<const char*>(bytes.getData());
    // The block's position inside the component state is not fixed, so every offset is tried. The
    // bound leaves at least nine bytes, more than the eight-byte header that JUCE puts before the
    // XML: with 20 bytes the last offset is 11. A chance match of the four characters that does
    // not parse is passed over and the search goes on.
    for (size_t i = 0; i + 8 < bytes.getSize(); ++i)
        if (std::memcmp(data + i, "VC2!", 4) == 0)
            if (const auto xml =
                    juce::AudioProcessor::getXmlFromBinary(data + i, static_cast<int>(bytes.getSize() - i)))
                return xml->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return {};
}
} // namespace

juce::var describePlugin(const juce::String& bundle)
{
    const auto description = findPlugin(bundle);
    auto instance = loadPlugin(description, 48000.0, 512);

    auto* result = new juce::DynamicObject();
    // The var takes ownership at once, so the object is freed if a later step throws. The raw
    // pointer stays usable for as long as this var lives.
    juce::var json(result);
    result->setProperty("name", description.name);
    result->setProperty("vendor", description.manufacturerName);
    result->setProperty("version", description.version);
    result->setProperty("category", description.category);
    result->setProperty("format", description.pluginFormatName);
    result->setProperty("is_instrument", description.isInstrument);
    result->setProperty("instance_name", instance->getName());
    result->setProperty("accepts_midi", instance->acceptsMidi());
    result->setProperty("produces_midi", instance->producesMidi());
    result->setProperty("has_editor", instance->hasEditor());
    result->setProperty("input_channels", instance->getTotalNumInputChannels());
    result->setProperty("output_channels", instance->getTotalNumOutputChannels());

    juce::StringArray programs;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        programs.add(instance->getProgramName(i));
    result->setProperty("programs", programs);
    result->setProperty("current_program", instance->getCurrentProgram());
    result->setProperty("unit_program_lists", unitProgramLists(*instance));

    const auto& parameters = instance->getParameters();
    // The index refers to the "parameters" list below, which is built in the same order; it is -1
    // when the plug-in names no bypass parameter.
    result->setProperty("bypass_index", parameters.indexOf(instance->getBypassParameter()));
    juce::Array<juce::var> list;
    for (auto* p : parameters)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty("id", parameterId(*p));
        entry->setProperty("name", p->getName(1024));
        entry->setProperty("label", p->getLabel());
        entry->setProperty("default", p->getDefaultValue());
        entry->setProperty("default_text", p->getText(p->getDefaultValue(), 1024));
        entry->setProperty("steps", p->getNumSteps());
        entry->setProperty("discrete", p->isDiscrete());
        entry->setProperty("automatable", p->isAutomatable());
        list.add(juce::var(entry));
    }
    result->setProperty("parameters", list);

    // Layouts can only be changed on an inactive plug-in; the tail is known once it is prepared.
    result->setProperty("layouts", probeLayouts(*instance));
    instance->prepareToPlay(48000.0, 512);
    result->setProperty("tail_seconds", instance->getTailLengthSeconds());
    result->setProperty("latency_samples", instance->getLatencySamples());
    instance->releaseResources();
    return json;
}

// Sends the whole file through the plug-in in place, block by block, and writes the same buffer
// out. The output therefore has as many frames as the input: the plug-in's latency stays in it and
// a tail beyond the end is not rendered.
juce::var processFile(const juce::String& bundle, const juce::File& input, const juce::File& output,
                      const ProcessOptions& options)
{
    auto file = readAudioFile(input);
    if (!file)
        fail("cannot read " + input.getFullPathName());
    auto& audio = file->samples;
    const int channels = audio.getNumChannels();
    if (channels != 1 && channels != 2)
        fail("the input must be mono or stereo");
    const double rate = file->sampleRate;

    // Created for the file's own sample rate, since nothing here resamples. The layout is set
    // next, while the plug-in is still inactive.
    auto instance = loadPlugin(findPlugin(bundle), rate, options.blockSize);
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    if (!instance->setBusesLayout(layoutOf(set, set)))
        fail("the plug-in refused the " + set.getDescription() + " layout");

    // Lives on this stack frame and is destroyed before the instance, so the instance's pointer to
    // it is cleared once the blocks are done.
    FixedTempoPlayHead tempo(options.bpm);
    if (options.bpm)
        instance->setPlayHead(&tempo);

    // Set after preparing, as a host does when a project plays: the values reach the processor
    // with the first block.
    instance->prepareToPlay(rate, options.blockSize);
    applySettings(*instance, options.settings);

    juce::MidiBuffer midi;
    auto reactivateAt = options.reactivateAt;
    for (int start = 0; start < audio.getNumSamples(); start += options.blockSize)
    {
        // Compares in samples at the start of a block, so the restart falls on a block boundary.
        // One second at 48000 Hz with blocks of 512 takes effect at sample 48128, because the
        // block before starts at 47616. Resetting the value makes it happen once; a time after the
        // last block's start never triggers it.
        if (reactivateAt && *reactivateAt * rate <= start)
        {
            instance->releaseResources();
            instance->prepareToPlay(rate, options.blockSize);
            reactivateAt.reset();
        }
        // The last block may be shorter: 1200 samples in blocks of 512 give 512, 512 and 176. The
        // block buffer refers to the file's samples and owns none, so processing writes straight
        // into them.
        const int n = juce::jmin(options.blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), channels, start, n);
        instance->processBlock(block, midi);
        // A plug-in may leave MIDI output in the buffer, which would otherwise be its input for
        // the next block.
        midi.clear();
        // Advances by the samples really processed, so the reported position stays in step with
        // the audio, also across a restart.
        tempo.advance(n);
    }
    instance->releaseResources();
    instance->setPlayHead(nullptr);

    if (!writeWavFile(output, audio, rate))
        fail("cannot write " + output.getFullPathName());

    auto* result = new juce::DynamicObject();
    result->setProperty("channels", channels);
    result->setProperty("frames", audio.getNumSamples());
    result->setProperty("sample_rate", rate);
    return juce::var(result);
}

juce::var roundTripState(const juce::String& bundle, const NamedParameterValues& settings)
{
    const auto description = findPlugin(bundle);
    auto first = loadPlugin(description, 48000.0, 512);
    applySettings(*first, settings);
    juce::MemoryBlock state;
    first->getStateInformation(state);

    // A second instance while the first still exists, as when a project is opened twice.
    auto second = loadPlugin(description, 48000.0, 512);
    // Only the state travels between the two instances; the settings are not applied to the second
    // one, so a value missing from the state shows as a difference between "saved" and "loaded".
    second->setStateInformation(state.getData(), static_cast<int>(state.getSize()));

    auto* result = new juce::DynamicObject();
    result->setProperty("state_bytes", static_cast<int>(state.getSize()));
    result->setProperty("state", state.toBase64Encoding());
    // Read after the second instance has loaded the state, so "saved" would also show if that load
    // had changed the first.
    result->setProperty("saved", parameterValues(*first));
    result->setProperty("loaded", parameterValues(*second));
    return juce::var(result);
}

juce::var chooseProgram(const juce::String& bundle, int program)
{
    auto instance = loadPlugin(findPlugin(bundle), 48000.0, 512);
    // Valid indices run from 0 to the count less one; a plug-in without programs refuses every
    // index.
    if (program < 0 || program >= instance->getNumPrograms())
        fail("the plug-in has no program " + juce::String(program));
    instance->prepareToPlay(48000.0, 512);
    // Must be read before the program changes, or "before" and "after" could not differ.
    const auto before = parameterValues(*instance);
    instance->setCurrentProgram(program);

    // Blocks and the message loop for a while, as in a playing DAW: the host hands the change to
    // the plug-in's controller from a timer, and the plug-in's new values come back the same way.
    juce::AudioBuffer<float> audio(2, 512);
    juce::MidiBuffer midi;
    // Thirty rounds of 512 samples are 15360 samples, or 0.32 s at 48000 Hz, with about 0.3 s of
    // message loop between them. The buffer is cleared each round because processing replaces its
    // content with the plug-in's output.
    for (int i = 0; i < 30; ++i)
    {
        audio.clear();
        instance->processBlock(audio, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    instance->releaseResources();

    auto* result = new juce::DynamicObject();
    result->setProperty("state_xml", juceStateXml(*instance));
    result->setProperty("current_program", instance->getCurrentProgram());
    result->setProperty("program_name", instance->getProgramName(instance->getCurrentProgram()));
    result->setProperty("before", before);
    result->setProperty("after", parameterValues(*instance));
    return juce::var(result);
}

juce::var scanDefaultLocations()
{
    juce::VST3PluginFormat format;
    const auto locations = format.getDefaultLocationsToSearch();
    juce::Array<juce::var> found;
    // Searches subfolders too, and without allowing plug-ins that need asynchronous creation. A
    // file with several plug-ins gives one entry for each, and a file with none gives no entry.
    for (const auto& file : format.searchPathsForPlugins(locations, true, false))
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(types, file);
        for (const auto* type : types)
        {
            auto* entry = new juce::DynamicObject();
            entry->setProperty("file", file);
            entry->setProperty("name", type->name);
            entry->setProperty("vendor", type->manufacturerName);
            found.add(juce::var(entry));
        }
    }

    auto* result = new juce::DynamicObject();
    result->setProperty("search_path", locations.toString());
    result->setProperty("plugins", found);
    return juce::var(result);
}

juce::var showEditor(const juce::String& bundle, int milliseconds)
{
    // Checked before loading, so that a run without a display fails with a clear message and
    // starts no plug-in.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        fail("the editor command needs a display");

    auto instance = loadPlugin(findPlugin(bundle), 48000.0, 512);
    // The caller owns the editor. It is declared after the instance, so an early exit destroys it
    // first, as an editor refers to its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditorIfNeeded());
    if (editor == nullptr)
        fail("the plug-in has no editor");

    // In a window of its own, as a DAW shows it, for a while; then closed.
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
    editor->setVisible(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);

    auto* result = new juce::DynamicObject();
    // Read after the loop has run, so a size that the editor gave itself while open is the one
    // reported.
    result->setProperty("width", editor->getWidth());
    result->setProperty("height", editor->getHeight());
    result->setProperty("showing", editor->isShowing());
    // The editor goes before its plug-in; the instance's deleter then delivers the messages that
    // closing the window left behind.
    editor.reset();
    instance.reset();
    return juce::var(result);
}
} // namespace vesk::tools
