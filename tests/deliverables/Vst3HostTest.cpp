// VESK.vst3 as a DAW meets it: loaded from the build tree by a console host on JUCE's VST3 hosting
// code, in a process of its own, and compared with a DelayProcessor in this process.
#include "AudioFiles.h"
#include "HostProcess.h"
#include "ProcessorHarness.h"
#include "TempFolder.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <vector>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// The host reports parameter IDs as text, and the tests compare them with juce::String(bypassId),
// which is the decimal form: 0x62797073 reads "1652125811", not the hexadecimal spelling.
constexpr juce::uint32 bypassId = 0x62797073;  // 'byps'
constexpr juce::uint32 programId = 0x70727374; // 'prst'

// The result refers into the description, so the parsed JSON must outlive it. A missing key gives
// a void var, whose getArray() is null, which is why the caller asserts on that pointer before
// using it.
const juce::var& parameterList(const juce::var& description)
{
    return description["parameters"];
}

// Decaying noise bursts with silence between them: every stage of the delay has something to do.
juce::AudioBuffer<float> bursts(int channels, int length)
{
    // The fixed seed makes every run use the same noise, so a sample that differs can be found
    // again at the same place.
    juce::Random random(31);
    auto audio = silence(channels, length);
    // Each burst fades linearly over 3000 samples and 8000 silent ones follow. A burst starts only
    // if it fits whole: 72000 samples hold seven, the last starting at 66000, while 66150 samples
    // hold six, since one at 66000 would run to 69000. Every channel draws its own numbers, so
    // swapped or merged channels would show.
    for (int start = 0; start + 3000 < length; start += 11000)
        for (int i = 0; i < 3000; ++i)
            for (int ch = 0; ch < channels; ++ch)
                audio.setSample(ch, start + i, (random.nextFloat() * 1.6f - 0.8f) * (1.0f - i / 3000.0f));
    return audio;
}

// Nine significant digits are enough for any float to survive the trip through text unchanged:
// 0.1f is written as 0.100000001 and reads back as the same float. Fewer digits could give the
// host a slightly different value from the harness and break the sample-exact comparison.
juce::String normalisedText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// "--set NAME=VALUE" for the host: the name it shows and the normalised value of `plain`, both
// taken from the processor's own parameter.
juce::StringArray setArguments(const DelayProcessor& processor, const char* id, float plain)
{
    // The lookup gives null for an unknown ID and the next line dereferences it, so `id` must be
    // one of the processor's own.
    auto* parameter = processor.parameters.getParameter(id);
    // The flag and its NAME=VALUE stay two separate elements, so a name with spaces in it, such as
    // "Time (sync)", needs no quoting. The length given to getName is only a limit, large enough
    // not to cut a name short.
    return {"--set", parameter->getName(1024) + "=" + normalisedText(parameter->convertTo0to1(plain))};
}

// One parameter and the value to give it, in the parameter's own units; setArguments() turns it
// into the normalised value that the host takes.
struct Setting
{
    const char* id;
    float plain;
};
} // namespace

TEST(Vst3Host, SeesVeskByMorvAsADelayEffectWithTheFactoryBankAsProgramsAndATenSecondTail)
{
    const auto run = runHost({"describe", VESK_VST3_BUNDLE});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& d = run.json;
    EXPECT_EQ(d["name"].toString(), "VESK");
    EXPECT_EQ(d["instance_name"].toString(), "VESK");
    EXPECT_EQ(d["vendor"].toString(), "Morv");
    EXPECT_EQ(d["version"].toString(), "1.0.0");
    EXPECT_EQ(d["category"].toString(), "Fx|Delay");
    EXPECT_EQ(d["format"].toString(), "VST3");
    EXPECT_FALSE(static_cast<bool>(d["is_instrument"]));
    EXPECT_FALSE(static_cast<bool>(d["accepts_midi"]));
    EXPECT_FALSE(static_cast<bool>(d["produces_midi"]));
    EXPECT_TRUE(static_cast<bool>(d["has_editor"]));
    EXPECT_EQ(static_cast<int>(d["input_channels"]), 2);
    EXPECT_EQ(static_cast<int>(d["output_channels"]), 2);
    EXPECT_EQ(static_cast<double>(d["tail_seconds"]), 10.0);
    EXPECT_EQ(static_cast<int>(d["latency_samples"]), 0);

    // The program list a host reads from the plug-in's units, and the programs through JUCE's
    // hosting: the factory bank, "Default" current.
    juce::StringArray bank;
    for (const auto& preset : factoryPresets())
        bank.add(preset.name);
    // getArray() returns null when the key is missing or holds something else, so the pointer is
    // asserted before the size and the element are read.
    const auto* lists = d["unit_program_lists"].getArray();
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->size(), 1);
    EXPECT_EQ(strings(lists->getReference(0)["programs"]), bank);
    // The same bank must come out of both routes, in the same order, because a host picks a
    // program by its index.
    EXPECT_EQ(strings(d["programs"]), bank);
    EXPECT_EQ(static_cast<int>(d["current_program"]), 0);

    EXPECT_EQ(assertionText(d), "");
}

TEST(Vst3Host, ShowsTheParametersInOrderAndThenTheFrameworkBypassAndProgram)
{
    const auto run = runHost({"describe", VESK_VST3_BUNDLE});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto* hosted = parameterList(run.json).getArray();
    ASSERT_NE(hosted, nullptr);

    // This instance is the reference: the hosted list is compared with it position by position, so
    // a parameter that is added or moved needs no change here.
    DelayProcessor processor;
    const auto& own = processor.getParameters();
    const int count = static_cast<int>(numParameters);
    ASSERT_EQ(own.size(), count);
    // The two extra entries are the bypass at index `count` and the program at `count + 1`.
    // Asserting the size first keeps the indexed reads below within the array.
    ASSERT_EQ(hosted->size(), count + 2);

    // Collects distinct IDs only: a duplicate is not added, so the final size falls short of count
    // + 2. With 14 parameters, 16 IDs are expected, and one clash would leave 15.
    juce::StringArray ids;
    for (int i = 0; i < own.size(); ++i)
    {
        const auto& h = hosted->getReference(i);
        const auto* p = own[i];
        SCOPED_TRACE(p->getName(1024));
        EXPECT_EQ(h["name"].toString(), p->getName(1024));
        EXPECT_EQ(h["label"].toString(), p->getLabel());
        // JSON numbers come back as doubles; narrowing to float first compares the value at the
        // precision the processor holds it in.
        EXPECT_EQ(static_cast<float>(static_cast<double>(h["default"])), p->getDefaultValue());
        EXPECT_EQ(h["default_text"].toString(), p->getText(p->getDefaultValue(), 1024));
        EXPECT_EQ(static_cast<int>(h["steps"]), p->getNumSteps());
        EXPECT_EQ(static_cast<bool>(h["discrete"]), p->isDiscrete());
        EXPECT_TRUE(static_cast<bool>(h["automatable"]));
        ids.addIfNotAlreadyThere(h["id"].toString());
    }

    // The wrapper's own bypass comes last, under its fixed ID; the processor has none of its own.
    const auto& bypass = hosted->getReference(count);
    EXPECT_EQ(processor.getBypassParameter(), nullptr);
    EXPECT_EQ(static_cast<int>(run.json["bypass_index"]), count);
    EXPECT_EQ(bypass["name"].toString(), "Bypass");
    EXPECT_EQ(bypass["id"].toString(), juce::String(bypassId));
    EXPECT_EQ(static_cast<double>(bypass["default"]), 0.0);
    EXPECT_EQ(static_cast<int>(bypass["steps"]), 2);
    EXPECT_TRUE(static_cast<bool>(bypass["automatable"]));
    ids.addIfNotAlreadyThere(bypass["id"].toString());

    // With more than one program the wrapper adds its program-change parameter, last: a step per
    // program, its texts the program names.
    const auto& program = hosted->getReference(count + 1);
    EXPECT_EQ(program["name"].toString(), "Program");
    EXPECT_EQ(program["id"].toString(), juce::String(programId));
    EXPECT_EQ(static_cast<int>(program["steps"]), static_cast<int>(factoryPresets().size()));
    EXPECT_EQ(program["default_text"].toString(), "Default");
    ids.addIfNotAlreadyThere(program["id"].toString());
    EXPECT_EQ(ids.size(), count + 2) << "parameter IDs must be unique";
}

TEST(Vst3Host, AcceptsMonoAndStereoAndRefusesEveryOtherLayout)
{
    const auto run = runHost({"describe", VESK_VST3_BUNDLE});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto* layouts = run.json["layouts"].getArray();
    ASSERT_NE(layouts, nullptr);
    // Pins how many layouts were tried, so a host that probed fewer of them could not pass
    // unnoticed.
    ASSERT_EQ(layouts->size(), 25);

    DelayProcessor processor;
    juce::StringArray accepted;
    for (const auto& entry : *layouts)
    {
        // Layouts travel as lists of speaker abbreviations, such as "L R" for stereo, and are
        // turned back into channel sets to put the same question to the processor here.
        const auto in = juce::AudioChannelSet::fromAbbreviatedString(entry["in"].toString());
        const auto out = juce::AudioChannelSet::fromAbbreviatedString(entry["out"].toString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(in);
        layout.outputBuses.add(out);
        const bool supported = entry["supported"];
        SCOPED_TRACE(in.getDescription() + " -> " + out.getDescription());
        // This only shows that the plug-in and the processor agree. The list compared after the
        // loop fixes what the answer must be, in the order the host tried the layouts.
        EXPECT_EQ(supported, processor.checkBusesLayoutSupported(layout));
        if (supported)
            accepted.add(in.getDescription() + " -> " + out.getDescription());
    }
    EXPECT_EQ(accepted, (juce::StringArray{"Mono -> Mono", "Stereo -> Stereo"}));
}

namespace
{
// One run of the host and the harness on the same input. The rows of processCases fill the fields
// by position, so a new field belongs at the end, with a default, as `bypassed` has.
struct ProcessCase
{
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    int channels;
    double rate;
    int block;
    // Without a value, neither the host nor the harness is given a tempo.
    std::optional<double> bpm;
    std::vector<Setting> settings;
    bool bypassed = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProcessCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ProcessCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class Vst3HostProcessing : public testing::TestWithParam<ProcessCase>
{
};

TEST_P(Vst3HostProcessing, GivesTheSamplesOfTheProcessorInProcess)
{
    const auto& c = GetParam();
    // Lives until the test returns, also by a failed assertion, so the WAV files are there for the
    // host and for reading back, and are then removed.
    const TempFolder temp;
    // One and a half seconds: 72000 samples at 48 kHz, 66150 at 44.1 kHz.
    const auto input = bursts(c.channels, static_cast<int>(c.rate * 1.5));
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), input, c.rate));

    ProcessorHarness harness(c.channels);
    juce::StringArray args{"process",
                           VESK_VST3_BUNDLE,
                           temp.file("in.wav").getFullPathName(),
                           temp.file("out.wav").getFullPathName(),
                           "--block",
                           juce::String(c.block)};
    // The tempo has to go to both sides, or a synced delay would be compared at two different
    // delay times.
    if (c.bpm)
    {
        args.addArray({"--bpm", juce::String(*c.bpm)});
        harness.setTempo(*c.bpm);
    }
    // The host hands its values over with the first block after preparing; so does the harness.
    harness.prepare(c.rate, c.block);
    // Each setting goes to the host as a normalised argument and to the harness as a plain value,
    // so both sides start from the same list.
    for (const auto& s : c.settings)
    {
        args.addArray(setArguments(harness.processor, s.id, s.plain));
        harness.set(s.id, s.plain);
    }
    // The bypass belongs to the wrapper, not the processor, so only the host is told, by the
    // parameter's name.
    if (c.bypassed)
        args.addArray({"--set", "Bypass=1"});

    const auto run = runHost(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(assertionText(run.json), "");

    // A bypassed plug-in must return its input untouched, sample for sample, whatever the other
    // settings are; the harness is not run then.
    const auto expected = c.bypassed ? input : harness.run(input);
    const auto read = readAudioFile(temp.file("out.wav"));
    ASSERT_TRUE(read.has_value());
    const auto& output = read->samples;
    ASSERT_EQ(output.getNumChannels(), c.channels);
    ASSERT_EQ(output.getNumSamples(), expected.getNumSamples());
    // The comparison is exact, with no tolerance. ASSERT stops at the first difference, where
    // EXPECT could report up to 144000 of them for a stereo case.
    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ(output.getSample(ch, i), expected.getSample(ch, i))
                << "channel " << ch << ", sample " << i;
}

const ProcessCase processCases[] = {
    {"StereoAtDefaults", 2, 48000.0, 512, std::nullopt, {}},
    {"StereoFreeTimeWithEveryColour",
     2,
     48000.0,
     256,
     std::nullopt,
     {{ParameterIds::sync, 0.0f},
      {ParameterIds::timems, 123.4f},
      {ParameterIds::offset, -20.0f},
      {ParameterIds::feedback, 75.0f},
      {ParameterIds::mix, 45.0f},
      {ParameterIds::pingpong, 1.0f},
      {ParameterIds::lowcut, 300.0f},
      {ParameterIds::highcut, 5000.0f},
      {ParameterIds::drive, 40.0f},
      {ParameterIds::mod, 60.0f},
      {ParameterIds::duck, 30.0f},
      {ParameterIds::width, 60.0f}}},
    {"MonoSyncedToTheHostTempo",
     1,
     44100.0,
     480,
     133.0,
     {{ParameterIds::time, 3.0f}, {ParameterIds::feedback, 60.0f}}},
    {"BypassedByTheFrameworkParameter",
     2,
     48000.0,
     512,
     std::nullopt,
     {{ParameterIds::feedback, 90.0f}},
     true},
};

// The generator names each test after its row instead of its index, so a filter or a failure shows
// which case is meant.
INSTANTIATE_TEST_SUITE_P(Cases, Vst3HostProcessing, testing::ValuesIn(processCases),
                         [](const testing::TestParamInfo<ProcessCase>& test)
                         { return std::string(test.param.name); });

TEST(Vst3Host, StateSavedThroughTheHostGivesANewInstanceTheSameValues)
{
    // The order must be that of the processor's parameters, because the index into this list is
    // also used for the saved and loaded lists.
    const std::vector<Setting> settings{
        {ParameterIds::sync, 0.0f},     {ParameterIds::time, 9.0f},      {ParameterIds::timems, 777.7f},
        {ParameterIds::offset, 12.5f},  {ParameterIds::feedback, 63.0f}, {ParameterIds::mix, 55.0f},
        {ParameterIds::pingpong, 1.0f}, {ParameterIds::lowcut, 250.0f},  {ParameterIds::highcut, 4321.0f},
        {ParameterIds::drive, 20.0f},   {ParameterIds::mod, 35.0f},      {ParameterIds::duck, 45.0f},
        {ParameterIds::width, 70.0f},   {ParameterIds::dry, 0.0f}};
    // Supplies only names, ranges and defaults; its own values are never changed.
    DelayProcessor processor;
    juce::StringArray args{"state-roundtrip", VESK_VST3_BUNDLE, "--set", "Bypass=1"};
    for (const auto& s : settings)
        args.addArray(setArguments(processor, s.id, s.plain));

    const auto run = runHost(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(assertionText(run.json), "");
    const auto* saved = run.json["saved"].getArray();
    const auto* loaded = run.json["loaded"].getArray();
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(loaded, nullptr);
    // The parameters, the bypass and the program.
    ASSERT_EQ(saved->size(), processor.getParameters().size() + 2);
    ASSERT_EQ(loaded->size(), processor.getParameters().size() + 2);
    // A parameter added to the processor fails here until it gets a value in the list, so none can
    // go untested.
    ASSERT_EQ(settings.size(), numParameters) << "every parameter";

    for (size_t i = 0; i < settings.size(); ++i)
    {
        auto* p = processor.parameters.getParameter(settings[i].id);
        const auto& before = saved->getReference(static_cast<int>(i));
        const auto& after = loaded->getReference(static_cast<int>(i));
        SCOPED_TRACE(p->getName(1024));
        // Guards the shared index: if the orders drift apart the test stops here instead of
        // comparing values of two different parameters.
        ASSERT_EQ(before["name"].toString(), p->getName(1024));
        const auto wanted = p->convertTo0to1(settings[i].plain);
        // A value equal to its default would come back right even if the new instance had loaded
        // nothing.
        EXPECT_NE(wanted, p->getDefaultValue()) << "every value must differ from its default";
        // The state holds plain values; back in normalised form they may move by a rounding step.
        EXPECT_NEAR(static_cast<double>(after["value"]), wanted, 1e-6);
    }
    // The bypass follows directly after the processor's parameters: 14 settings put it at index
    // 14. Its default is 0, so a 1 in the new instance can only have come from the state.
    const int bypassIndex = static_cast<int>(settings.size());
    EXPECT_EQ(loaded->getReference(bypassIndex)["name"].toString(), "Bypass");
    EXPECT_EQ(static_cast<double>(loaded->getReference(bypassIndex)["value"]), 1.0);
}

// A DAW's program menu: choosing a program through the program-change parameter loads the factory
// preset into the processor, which then holds the preset's values and names it in its state.
TEST(Vst3Host, ChoosingAProgramLoadsThePresetIntoTheProcessor)
{
    const auto& bank = factoryPresets();
    // Both ends of the bank and one program between them. The casts give the braced list a single
    // type, and the bank must hold at least ten presets for index 9 to exist.
    for (const size_t index : {bank.size() - 1, static_cast<size_t>(9), static_cast<size_t>(0)})
    {
        const auto& preset = bank[index];
        SCOPED_TRACE(preset.name);
        const auto run = runHost({"program", VESK_VST3_BUNDLE, juce::String(static_cast<int>(index))});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(assertionText(run.json), "");
        EXPECT_EQ(static_cast<int>(run.json["current_program"]), static_cast<int>(index));
        EXPECT_EQ(run.json["program_name"].toString(), preset.name);

        const auto xml = juce::parseXML(run.json["state_xml"].toString());
        ASSERT_NE(xml, nullptr) << run.output;
        // The host hands the state over as XML text; setStateInformation() takes JUCE's binary
        // wrapping of it, so the text is wrapped again before a fresh processor loads it.
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary(*xml, block);
        DelayProcessor restored;
        restored.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        // The name alone would not prove that the preset was loaded, so the changed flag and the
        // sound values are checked as well.
        EXPECT_EQ(restored.currentPreset().name, preset.name);
        EXPECT_FALSE(restored.isPresetChanged());
        EXPECT_FALSE(SoundValues::differ(SoundValues::current(restored.parameters), preset.values()));
    }
}

// The window follows the user's window size from the machine settings; the framework's wrapper
// passes the host's display scale on top of it.
TEST(Vst3Host, OpensTheEditorInAWindowAtTheSavedSizeAndClosesItWithoutAssertions)
{
    // A size larger than the screen opens at the largest one that fits it.
    const VirtualDisplay large(juce::File("/dev/null"), "1920x1200"),
        small(juce::File("/dev/null"), "1400x900");
    ASSERT_TRUE(large.isRunning());
    ASSERT_TRUE(small.isRunning());
    // Holds a reference to its display, so both displays must be declared before the cases and
    // outlive them. The sizes are 960 by 640 times the scale: 1.5 gives 1440 by 960, which does
    // not fit 1400 by 900, so the window opens at 1248 by 832, the same as a saved scale of 1.3.
    const struct
    {
        const VirtualDisplay& display;
        const char* settings;
        int width, height;
    } cases[] = {{large, nullptr, 960, 640},
                 {large, R"(<VESKSETTINGS uiScale="1.5" showTooltips="1"/>)", 1440, 960},
                 {large, R"(<VESKSETTINGS uiScale="0.75" showTooltips="1"/>)", 720, 480},
                 {small, R"(<VESKSETTINGS uiScale="1.5" showTooltips="1"/>)", 1248, 832},
                 {small, R"(<VESKSETTINGS uiScale="1.3" showTooltips="1"/>)", 1248, 832}};
    for (const auto& c : cases)
    {
        const auto& display = c.display;
        // A new folder for every case, so no settings file carries over from the one before.
        TempFolder data;
        // Must be written before the host starts, as the plug-in reads it in that process. A null
        // entry leaves the folder without a settings file, which tests the default size.
        if (c.settings != nullptr)
            data.file("settings.xml").replaceWithText(c.settings);
        const auto run = runHost({"editor", VESK_VST3_BUNDLE, "1500"},
                                 {"DISPLAY=" + juce::String(display.getName()),
                                  "VESK_DATA_DIR=" + data.file("").getFullPathName()});
        SCOPED_TRACE(juce::String(display.getName()) + " " +
                     (c.settings != nullptr ? c.settings : "no settings"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(static_cast<int>(run.json["width"]), c.width);
        EXPECT_EQ(static_cast<int>(run.json["height"]), c.height);
        EXPECT_TRUE(static_cast<bool>(run.json["showing"]));
        EXPECT_EQ(assertionText(run.json), "") << run.output;
        if (c.settings != nullptr)
        {
            // On the small screen the 1.5 window opens smaller, yet the file must still say 1.5:
            // the reduced size is not written back over the user's choice.
            EXPECT_EQ(data.file("settings.xml").loadFileAsString(), c.settings) << "the saved size stays";
        }
    }
}
