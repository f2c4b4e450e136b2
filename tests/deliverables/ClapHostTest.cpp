// VESK.clap hosted by the console CLAP host: its parameters as a host lists them, renders compared
// with the offline renderer for the same settings, parameter events inside blocks, the values a
// host sends held and told back as sent, and its state, saved and restored and compared with the
// VST3's.
#include "ClapPrograms.h"
#include "RenderComparison.h"
#include "engine/DelayProcessor.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

using namespace vesk::engine;
using namespace vesk::tools;
using namespace vesk::test;

namespace
{
// A parameter of a processor made here, by ID.
juce::RangedAudioParameter& parameterOf(DelayProcessor& processor, const char* id)
{
    return *processor.parameters.getParameter(id);
}
} // namespace

// Hosts store these in their projects with the automation: they are the framework's 32-bit string
// hash of the parameter IDs, which never change. A new parameter gets the same derivation.
TEST(ClapParameters, KeepTheirIdsNamesRangesAndValueTexts)
{
    const std::map<juce::String, juce::int64> fixedIds{
        {"sync", 0x00361a9b},     {"time", 0x003652cd},  {"timems", 0xcbece133},   {"offset", 0xc3376493},
        {"feedback", 0xf495eb85}, {"mix", 0x0001a65c},   {"pingpong", 0xe687106a}, {"lowcut", 0xbe9f2e6e},
        {"highcut", 0x36912960},  {"drive", 0x05b6998a}, {"mod", 0x0001a702},      {"duck", 0x002f38b9},
        {"width", 0x06be2dc6},    {"dry", 0x000185ab}};

    const auto run = runClapHost("describe", {});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(assertionsBeyondTheWrappers(run.errors), juce::StringArray()) << run.errors;
    const auto plugin = run.json["plugins"][0];
    const auto* listed = plugin["parameters"].getArray();
    ASSERT_NE(listed, nullptr) << run.output;
    ASSERT_EQ(listed->size(), static_cast<int>(parameterTable().size()));

    DelayProcessor processor;
    for (size_t i = 0; i < parameterTable().size(); ++i)
    {
        const auto& row = parameterTable()[i];
        const auto& p = listed->getReference(static_cast<int>(i));
        SCOPED_TRACE(row.id);
        EXPECT_EQ(p["name"].toString(), row.name);
        const auto id = static_cast<juce::int64>(p["id"]);
        EXPECT_EQ(id, static_cast<juce::int64>(static_cast<juce::uint32>(juce::String(row.id).hashCode())));
        if (fixedIds.count(row.id) > 0)
        {
            EXPECT_EQ(id, fixedIds.at(row.id));
        }

        // The host's range and default in the parameter's own units, as the table gives them (the
        // framework's normalised default converted back would move by a float step).
        EXPECT_EQ(static_cast<double>(p["minimum"]), row.start);
        EXPECT_EQ(static_cast<double>(p["maximum"]), row.end);
        EXPECT_EQ(static_cast<double>(p["default"]), row.defaultValue);
        // The texts a host shows are the processor's own.
        EXPECT_EQ(p["default_text"].toString(), parameterOf(processor, row.id).getCurrentValueAsText());
        const auto flags = p["flags"].getArray();
        ASSERT_NE(flags, nullptr);
        EXPECT_TRUE(flags->contains("automatable"));
        EXPECT_EQ(flags->contains("stepped"), row.kind == ParameterSpec::Kind::toggle);
    }
}

namespace
{
struct TimedSetting
{
    juce::int64 frame;
    Setting setting;
};

struct RenderCase
{
    const char* name;
    int fileChannels;
    double rate;
    int block;
    std::optional<double> bpm;
    std::vector<Setting> settings;
    std::vector<TimedSetting> changes = {};
};

void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class ClapRender : public testing::TestWithParam<RenderCase>
{
};

// Values a host restores reach the instance before it starts (a flush), so the delay starts at
// them as the renderer's does, from the first sample; a change during playback is an event inside
// the block it falls in, and the renderer splits its block at the same frame.
TEST_P(ClapRender, GivesTheRenderersSamplesForTheSameSettings)
{
    const auto& c = GetParam();
    const TempFolder temp;
    const auto input = bursts(c.fileChannels, c.rate, 1.5, 0.0);
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), input, c.rate));
    // The plug-in is stereo; a mono file feeds both its inputs, as the renderer's stereo file does.
    juce::AudioBuffer<float> stereo(2, input.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        stereo.copyFrom(ch, 0, input, juce::jmin(ch, c.fileChannels - 1), 0, input.getNumSamples());
    ASSERT_TRUE(writeWavFile(temp.file("stereo.wav"), stereo, c.rate));

    juce::StringArray clap{temp.path("in.wav"), temp.path("clap.wav"), "--tail", "1",
                           "--block",           juce::String(c.block)};
    juce::StringArray render{VESK_RENDER, temp.path("stereo.wav"), temp.path("render.wav"), "--tail", "1",
                             "--block",   juce::String(c.block)};
    for (auto* args : {&clap, &render})
    {
        if (c.bpm)
            args->addArray({"--bpm", juce::String(*c.bpm)});
        for (const auto& s : c.settings)
            args->addArray({"--set", settingText(s)});
        for (const auto& t : c.changes)
            args->addArray({"--set-at", juce::String(t.frame) + ":" + settingText(t.setting)});
    }

    const auto hosted = runClapHost("process", clap);
    ASSERT_EQ(hosted.exitCode, 0) << hosted.errors;
    EXPECT_EQ(assertionsBeyondTheWrappers(hosted.errors), juce::StringArray()) << hosted.errors;
    EXPECT_EQ(static_cast<int>(hosted.json["latency"]), 0);
    const auto rendered = runCommand(render);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;

    const auto expected = readBack(temp.file("render.wav"));
    ASSERT_GT(expected.getMagnitude(0, expected.getNumSamples()), 0.1f);
    EXPECT_EQ(firstDifference(readBack(temp.file("clap.wav")), expected), "");
}

// The wrapper splits a block at a parameter event in steps of 64 frames from the last split: an
// event on such a step takes effect on that very frame.
const RenderCase renderCases[] = {
    {"StereoAtDefaults", 2, 48000.0, 512, std::nullopt, {}},
    {"StereoWithEveryParameterChanged", 2, 48000.0, 256, std::nullopt, everyParameter},
    {"StereoSyncedAt133Bpm",
     2,
     48000.0,
     512,
     133.0,
     {{ParameterIds::time, 3.0f}, {ParameterIds::feedback, 60.0f}, {ParameterIds::pingpong, 1.0f}}},
    {"MonoFileIntoBothInputsAt44100",
     1,
     44100.0,
     480,
     96.0,
     {{ParameterIds::time, 5.0f}, {ParameterIds::mod, 50.0f}, {ParameterIds::width, 40.0f}}},
    {"ParametersChangedMidFileThroughEvents",
     2,
     48000.0,
     512,
     120.0,
     {{ParameterIds::feedback, 70.0f}},
     {{512 * 40 + 256, {ParameterIds::time, 2.0f}},
      {512 * 60 + 128, {ParameterIds::pingpong, 1.0f}},
      {512 * 61, {ParameterIds::mix, 80.0f}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClapRender, testing::ValuesIn(renderCases),
                         [](const testing::TestParamInfo<RenderCase>& test)
                         { return std::string(test.param.name); });

// However many events a block holds for a parameter, and wherever they fall (the last frame of the
// file among them), the value the host set last is the one held.
TEST(ClapEvents, NoChangeIsLostInsideABlockOrAtItsEnd)
{
    const TempFolder temp;
    const auto input = bursts(2, 48000.0, 0.5, 0.0);
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), input, 48000.0));
    const auto last = input.getNumSamples() - 1;
    const auto run = runClapHost(
        "process",
        {temp.path("in.wav"), temp.path("out.wav"), "--set-at", "1000:mix=10", "--set-at", "1100:mix=90",
         "--set-at", "1535:mix=55", "--set-at", "2000:time=1/4", "--set-at", "2001:time=1/2", "--set-at",
         juce::String(last) + ":feedback=12.5", "--set-at", juce::String(last) + ":pingpong=1"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto values = run.json["parameters"];
    EXPECT_EQ(static_cast<double>(values["Mix"]["value"]), 55.0) << run.output;
    EXPECT_EQ(values["Time (sync)"]["text"].toString(), "1/2");
    EXPECT_EQ(static_cast<double>(values["Feedback"]["value"]), 12.5);
    EXPECT_EQ(values["Ping-Pong"]["text"].toString(), "On");
}

namespace
{
struct SentValue
{
    const char* id;
    float value;
    const char* text = nullptr;  // what the host is to show for it, where the row says
    const char* typed = nullptr; // sent as this text, which the host reads through the plug-in
};

struct SentCase
{
    const char* name;
    bool asEvents; // inside a block; otherwise before the instance starts, in a flush
    std::vector<SentValue> values;
};

void PrintTo(const SentCase& c, std::ostream* os)
{
    *os << c.name;
}

// The figures a saved block holds, by ID, as written.
std::map<juce::String, float> figuresIn(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    std::map<juce::String, float> figures;
    if (const auto xml =
            juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize())))
        for (const auto* child : xml->getChildWithTagNameIterator("PARAM"))
            figures[child->getStringAttribute("id")] = static_cast<float>(child->getDoubleAttribute("value"));
    return figures;
}

// A number of the host's JSON, which keeps a float's every digit but not a double's.
float asFloat(const juce::var& number)
{
    return static_cast<float>(static_cast<double>(number));
}

const ParameterSpec& specOf(const char* id)
{
    for (const auto& row : parameterTable())
        if (juce::String(row.id) == id)
            return row;
    throw std::invalid_argument(id);
}

const ParameterSpec* specOfClapId(juce::int64 id)
{
    for (const auto& row : parameterTable())
        if (static_cast<juce::int64>(static_cast<juce::uint32>(juce::String(row.id).hashCode())) == id)
            return &row;
    return nullptr;
}
} // namespace

class ClapValuesSent : public testing::TestWithParam<SentCase>
{
};

// A value the host sends in the parameter's own units is the value VESK holds, tells the host
// back (with its text) and saves, to the float, and every other parameter stays at its default
// exactly. A new instance given that state holds, tells and saves the same floats, and the values
// it sends back when the state is loaded are those floats too.
TEST_P(ClapValuesSent, AreHeldToldBackAndSavedAsSentAndComeBackSoFromTheState)
{
    const auto& c = GetParam();
    const TempFolder temp;
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), bursts(2, 48000.0, 0.1, 0.0), 48000.0));

    std::map<juce::String, float> expected;
    for (const auto& row : parameterTable())
        expected[row.id] = row.defaultValue;
    juce::StringArray sending{temp.path("in.wav"), temp.path("sent.wav"), "--save-state",
                              temp.path("sent.state")};
    for (const auto& v : c.values)
    {
        expected[v.id] = v.value;
        const auto setting =
            v.typed != nullptr ? juce::String(v.id) + "=" + v.typed : settingText({v.id, v.value});
        sending.addArray(c.asEvents ? juce::StringArray{"--set-at", "1000:" + setting}
                                    : juce::StringArray{"--set", setting});
    }
    const auto sent = runClapHost("process", sending);
    const auto loaded =
        runClapHost("process", {temp.path("in.wav"), temp.path("loaded.wav"), "--load-state",
                                temp.path("sent.state"), "--save-state", temp.path("loaded.state")});

    for (const auto* run : {&sent, &loaded})
    {
        SCOPED_TRACE(run == &sent ? "sent" : "loaded from the state");
        ASSERT_EQ(run->exitCode, 0) << run->errors;
        EXPECT_EQ(assertionsBeyondTheWrappers(run->errors), juce::StringArray()) << run->errors;
        const auto told = run->json["parameters"];
        for (const auto& row : parameterTable())
            EXPECT_EQ(asFloat(told[row.name]["value"]), expected[row.id]) << row.id;
        for (const auto& v : c.values)
            if (v.text != nullptr)
            {
                EXPECT_EQ(told[juce::Identifier(specOf(v.id).name)]["text"].toString(), v.text) << v.id;
            }
        EXPECT_EQ(figuresIn(temp.file(run == &sent ? "sent.state" : "loaded.state")), expected);
    }

    // Loading the state moved the parameters that differ from a new instance's; the host hears of
    // each of them with its value as held.
    const auto* sentBack = loaded.json["sent_back"].getArray();
    ASSERT_NE(sentBack, nullptr) << loaded.output;
    std::map<juce::String, float> heard;
    for (const auto& event : *sentBack)
    {
        const auto* row = specOfClapId(static_cast<juce::int64>(event["id"]));
        ASSERT_NE(row, nullptr) << juce::JSON::toString(event);
        heard[row->id] = asFloat(event["value"]);
        EXPECT_EQ(heard[row->id], expected[row->id]) << row->id;
    }
    for (const auto& v : c.values)
        if (v.value != specOf(v.id).defaultValue)
        {
            EXPECT_EQ(heard.count(v.id), 1u) << v.id;
        }
}

// The values the framework's round trip moves (Time 300 comes back as 299.999969, 50 as
// 49.9999962, Low Cut 120 as 120.000046, 333 as 332.999969, Mix 30 as 30.0000019, High Cut 7000
// as 7000.00049), the ends of the ranges, and values whose text the round trip changes.
const SentCase sentCases[] = {
    {"MovedByTheRoundTripInAFlush",
     false,
     {{ParameterIds::timems, 50.0f},
      {ParameterIds::lowcut, 333.0f},
      {ParameterIds::mix, 33.3f},
      {ParameterIds::highcut, 7777.0f},
      {ParameterIds::offset, 12.3f}}},
    {"MovedByTheRoundTripAsEventsInABlock",
     true,
     {{ParameterIds::timems, 333.0f},
      {ParameterIds::lowcut, 50.0f},
      {ParameterIds::feedback, 66.6f},
      {ParameterIds::highcut, 1234.5f},
      {ParameterIds::offset, -12.3f}}},
    {"DefaultsSentAsValues",
     true,
     {{ParameterIds::timems, 300.0f},
      {ParameterIds::lowcut, 120.0f},
      {ParameterIds::mix, 30.0f},
      {ParameterIds::highcut, 7000.0f}}},
    {"LowerEnds",
     false,
     {{ParameterIds::timems, 1.0f},
      {ParameterIds::lowcut, 20.0f},
      {ParameterIds::highcut, 1000.0f},
      {ParameterIds::offset, -50.0f},
      {ParameterIds::mix, 0.0f},
      {ParameterIds::width, 0.0f},
      {ParameterIds::time, 0.0f},
      {ParameterIds::sync, 0.0f}}},
    {"UpperEnds",
     true,
     {{ParameterIds::timems, 2000.0f},
      {ParameterIds::lowcut, 2000.0f},
      {ParameterIds::highcut, 20000.0f},
      {ParameterIds::offset, 50.0f},
      {ParameterIds::feedback, 100.0f},
      {ParameterIds::drive, 100.0f},
      {ParameterIds::mod, 100.0f},
      {ParameterIds::duck, 100.0f},
      {ParameterIds::time, 11.0f},
      {ParameterIds::pingpong, 1.0f}}},
    // Through the round trip 107.5 ms reads "107" and -24.85 % reads "-24.8".
    {"TextsOfTheValuesThemselves",
     false,
     {{ParameterIds::timems, 107.5f, "108"},
      {ParameterIds::offset, -24.85f, "-24.9"},
      {ParameterIds::time, 3.0f, "1/16D"},
      {ParameterIds::pingpong, 1.0f, "On"}}},
    // A host's field: the text read through the plug-in, then sent as a value.
    {"TextsReadThroughThePlugIn",
     false,
     {{ParameterIds::timems, 375.0f, nullptr, "375 ms"},
      {ParameterIds::lowcut, 333.0f, nullptr, "333 Hz"},
      {ParameterIds::highcut, 7500.0f, nullptr, "7.5 kHz"},
      {ParameterIds::mix, 33.3f, nullptr, "33.3 %"},
      {ParameterIds::time, 7.0f, nullptr, "1/4T"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClapValuesSent, testing::ValuesIn(sentCases),
                         [](const testing::TestParamInfo<SentCase>& test)
                         { return std::string(test.param.name); });

namespace
{
// The parameter values a saved block holds, by ID.
std::map<juce::String, float> valuesIn(const juce::MemoryBlock& block)
{
    DelayProcessor processor;
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    std::map<juce::String, float> values;
    for (const auto& row : parameterTable())
        values[row.id] =
            parameterOf(processor, row.id).convertFrom0to1(parameterOf(processor, row.id).getValue());
    return values;
}

float defaultOf(const char* id)
{
    for (const auto& row : parameterTable())
        if (juce::String(row.id) == id)
            return row.defaultValue;
    return 0.0f;
}

juce::MemoryBlock fileBytes(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}
} // namespace

TEST(ClapState, SavedThroughClapGivesANewInstanceTheValuesAndTheSound)
{
    const TempFolder temp;
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), bursts(2, 48000.0, 1.0, 0.0), 48000.0));

    juce::StringArray first{temp.path("in.wav"), temp.path("first.wav"),  "--tail", "0.5",
                            "--save-state",      temp.path("saved.state")};
    for (const auto& s : everyParameter)
        first.addArray({"--set", settingText(s)});
    const auto saving = runClapHost("process", first);
    ASSERT_EQ(saving.exitCode, 0) << saving.errors;

    const auto saved = valuesIn(fileBytes(temp.file("saved.state")));
    for (const auto& s : everyParameter)
    {
        EXPECT_NEAR(saved.at(s.id), s.plain, 1e-3) << s.id;
        EXPECT_NE(saved.at(s.id), defaultOf(s.id)) << "every value must differ from its default: " << s.id;
    }

    // A new instance given only the state: the same values, so the same sound from the first block.
    const auto restoring =
        runClapHost("process", {temp.path("in.wav"), temp.path("second.wav"), "--tail", "0.5", "--load-state",
                                temp.path("saved.state"), "--save-state", temp.path("again.state")});
    ASSERT_EQ(restoring.exitCode, 0) << restoring.errors;
    EXPECT_EQ(juce::JSON::toString(restoring.json["parameters"]),
              juce::JSON::toString(saving.json["parameters"]));
    EXPECT_EQ(valuesIn(fileBytes(temp.file("again.state"))), saved);
    EXPECT_EQ(firstDifference(readBack(temp.file("second.wav")), readBack(temp.file("first.wav"))), "");

    for (const auto* run : {&saving, &restoring})
        EXPECT_EQ(assertionsBeyondTheWrappers(run->errors), juce::StringArray()) << run->errors;
}

// A project moved from the VST3 to the CLAP plug-in (or back) keeps its sound: the same settings,
// made in each host's own terms (normalised for the VST3, plain for CLAP), give the same block.
TEST(ClapState, HoldsTheSameValuesAsTheVst3StateOfTheSameSettings)
{
    const TempFolder temp;
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), bursts(2, 48000.0, 0.2, 0.0), 48000.0));

    DelayProcessor processor;
    juce::StringArray vst3{VESK_VST3_HOST, "state-roundtrip", VESK_VST3_BUNDLE};
    juce::StringArray clap{temp.path("in.wav"), temp.path("out.wav"), "--save-state",
                           temp.path("clap.state")};
    for (const auto& s : everyParameter)
    {
        auto& p = parameterOf(processor, s.id);
        char normalised[32];
        std::snprintf(normalised, sizeof normalised, "%.9g", static_cast<double>(p.convertTo0to1(s.plain)));
        vst3.addArray({"--set", p.getName(1024) + "=" + juce::String(normalised)});
        clap.addArray({"--set", settingText(s)});
    }
    const auto viaVst3 = runCommand(vst3, {"DISPLAY=:99999"});
    ASSERT_EQ(viaVst3.exitCode, 0) << viaVst3.output;
    const auto viaClap = runClapHost("process", clap);
    ASSERT_EQ(viaClap.exitCode, 0) << viaClap.errors;

    // The framework's VST3 hosting keeps the component's state (what the plug-in gave the host)
    // in a block of its own, beside the controller's.
    juce::MemoryBlock hostState, vst3State;
    ASSERT_TRUE(hostState.fromBase64Encoding(viaVst3.json["state"].toString())) << viaVst3.output;
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    ASSERT_NE(xml, nullptr);
    const auto* component = xml->getChildByName("IComponent");
    ASSERT_NE(component, nullptr) << xml->toString();
    ASSERT_TRUE(vst3State.fromBase64Encoding(component->getAllSubText()));

    // The same values in use. The figures differ where the VST3 host's normalised values came back
    // a float step away: the CLAP state holds the settings as the host sent them, the VST3's (a
    // processor block like it, with the framework wrapper's own data after it) what the
    // normalised values come back as.
    const auto clapState = fileBytes(temp.file("clap.state"));
    EXPECT_EQ(valuesIn(clapState), valuesIn(vst3State));
    const auto clapFigures = figuresIn(temp.file("clap.state"));
    const auto vst3File = temp.file("vst3.state");
    ASSERT_TRUE(vst3File.replaceWithData(vst3State.getData(), vst3State.getSize()));
    const auto vst3Figures = figuresIn(vst3File);
    ASSERT_EQ(vst3Figures.size(), clapFigures.size());
    for (const auto& s : everyParameter)
    {
        EXPECT_EQ(clapFigures.at(s.id), s.plain) << s.id;
        EXPECT_NEAR(vst3Figures.at(s.id), s.plain, 1e-3) << s.id;
    }
}
