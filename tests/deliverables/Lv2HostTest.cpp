// VESK.lv2 hosted through lilv, compared with the offline renderer for the same settings, and its
// state saved by lilv and restored into a new instance.
#include "AudioFiles.h"
#include "Lv2Programs.h"
#include "RenderComparison.h"
#include "engine/DelayProcessor.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <vector>

using namespace vesk::engine;
using namespace vesk::tools;
using namespace vesk::test;

namespace
{
const juce::String uri{VESK_LV2_URI};

struct RenderCase
{
    const char* name;
    int fileChannels;
    double rate;
    int block;
    std::optional<double> bpm;
    std::vector<Setting> settings;
    // The wrapper prepares the processor when the host creates the instance, before any value can
    // reach it; values then arrive as changes, and the delay time (from where the default note
    // value puts it), feedback and mix glide to them over at most 60 ms, where the renderer starts
    // at them. Silence first lets the glides end before there is anything to hear.
    double leadIn;
    // The transport with the first block only, as hosts send it that send it when it changes.
    bool bpmOnce = false;
};

void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class Lv2Render : public testing::TestWithParam<RenderCase>
{
};

TEST_P(Lv2Render, GivesTheRenderersSamplesForTheSameSettings)
{
    const auto& c = GetParam();
    const TempFolder temp;
    const auto input = bursts(c.fileChannels, c.rate, 1.5, c.leadIn);
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), input, c.rate));
    // The plug-in is stereo; a mono file feeds both its inputs, as the renderer's stereo file does.
    juce::AudioBuffer<float> stereo(2, input.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        stereo.copyFrom(ch, 0, input, juce::jmin(ch, c.fileChannels - 1), 0, input.getNumSamples());
    ASSERT_TRUE(writeWavFile(temp.file("stereo.wav"), stereo, c.rate));

    juce::StringArray lv2{"process", uri, temp.path("in.wav"), temp.path("lv2.wav"),
                          "--tail",  "1", "--block",           juce::String(c.block)};
    juce::StringArray render{VESK_RENDER, temp.path("stereo.wav"), temp.path("render.wav"), "--tail", "1",
                             "--block",   juce::String(c.block)};
    for (auto* args : {&lv2, &render})
    {
        if (c.bpm)
            args->addArray({"--bpm", juce::String(*c.bpm)});
        if (c.bpmOnce && args == &lv2)
            args->add("--bpm-once");
        for (const auto& s : c.settings)
            args->addArray({"--set", settingText(s)});
    }

    const auto hosted = runLv2Host(lv2);
    ASSERT_EQ(hosted.exitCode, 0) << hosted.errors;
    EXPECT_EQ(assertionLines(hosted.errors), juce::StringArray()) << hosted.errors;
    EXPECT_EQ(static_cast<float>(hosted.json["controls"]["latency"]), 0.0f);
    const auto rendered = runCommand(render);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;

    const auto expected = readBack(temp.file("render.wav"));
    ASSERT_GT(expected.getMagnitude(0, expected.getNumSamples()), 0.1f);
    EXPECT_EQ(firstDifference(readBack(temp.file("lv2.wav")), expected), "");
}

const RenderCase renderCases[] = {
    {"StereoAtDefaultsFromTheFirstSample", 2, 48000.0, 512, std::nullopt, {}, 0.0},
    {"StereoWithEveryParameterChanged", 2, 48000.0, 256, std::nullopt, everyParameter, 0.15},
    {"StereoSyncedToTheHostTempo",
     2,
     48000.0,
     512,
     133.0,
     {{ParameterIds::time, 3.0f}, {ParameterIds::feedback, 60.0f}, {ParameterIds::pingpong, 1.0f}},
     0.15},
    {"StereoSyncedToATempoSentOnce",
     2,
     48000.0,
     512,
     133.0,
     {{ParameterIds::time, 3.0f}, {ParameterIds::feedback, 60.0f}},
     0.15,
     true},
    {"MonoFileIntoBothInputsAt44100",
     1,
     44100.0,
     480,
     96.0,
     {{ParameterIds::time, 5.0f}, {ParameterIds::mod, 50.0f}, {ParameterIds::width, 40.0f}},
     0.15},
};

INSTANTIATE_TEST_SUITE_P(Cases, Lv2Render, testing::ValuesIn(renderCases),
                         [](const testing::TestParamInfo<RenderCase>& test)
                         { return std::string(test.param.name); });

TEST(Lv2Host, DisabledThroughTheEnabledPortPassesTheInputUnchanged)
{
    const TempFolder temp;
    const auto input = bursts(2, 48000.0, 1.0, 0.0);
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), input, 48000.0));
    const auto run = runLv2Host({"process", uri, temp.path("in.wav"), temp.path("out.wav"), "--set",
                                 "enabled=0", "--set", "feedback=90", "--set", "mix=100"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(firstDifference(readBack(temp.file("out.wav")), input), "");
}

namespace
{
void expectValues(const juce::File& stateFile, const std::vector<Setting>& settings)
{
    SCOPED_TRACE(stateFile.getFullPathName());
    const auto ttl = stateFile.loadFileAsString();
    EXPECT_TRUE(ttl.contains("<" + uri + ">")) << ttl;
    const auto block = processorState(stateFile, uri);
    ASSERT_TRUE(block.has_value()) << ttl;
    DelayProcessor processor;
    processor.setStateInformation(block->getData(), static_cast<int>(block->getSize()));
    for (const auto& s : settings)
    {
        auto* p = processor.parameters.getParameter(s.id);
        EXPECT_NEAR(p->convertFrom0to1(p->getValue()), s.plain, 1e-3) << s.id;
        EXPECT_NE(p->getValue(), p->getDefaultValue()) << s.id;
    }
}
} // namespace

TEST(Lv2State, SavedThroughLilvGivesANewInstanceTheValuesAndTheSound)
{
    const TempFolder temp;
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), bursts(2, 48000.0, 1.0, 0.0), 48000.0));

    juce::StringArray first{"process", uri,   temp.path("in.wav"), temp.path("first.wav"),
                            "--tail",  "0.5", "--save-state",      temp.path("saved")};
    for (const auto& s : everyParameter)
        first.addArray({"--set", settingText(s)});
    const auto saving = runLv2Host(first);
    ASSERT_EQ(saving.exitCode, 0) << saving.errors;
    expectValues(temp.file("saved/state.ttl"), everyParameter);

    // A new instance given only the state: the same values, so the same sound from the first
    // block on (both reach the instance before it processes anything).
    const auto restoring =
        runLv2Host({"process", uri, temp.path("in.wav"), temp.path("second.wav"), "--tail", "0.5",
                    "--load-state", temp.path("saved/state.ttl"), "--save-state", temp.path("again")});
    ASSERT_EQ(restoring.exitCode, 0) << restoring.errors;
    expectValues(temp.file("again/state.ttl"), everyParameter);
    EXPECT_EQ(firstDifference(readBack(temp.file("second.wav")), readBack(temp.file("first.wav"))), "");

    for (const auto* run : {&saving, &restoring})
        EXPECT_EQ(assertionLines(run->errors), juce::StringArray()) << run->errors;
}

// A host's preset menu: lilv loads the preset's state, the plug-in takes the preset's values (and
// tells the host), and the state saved afterwards names the preset, unchanged.
TEST(Lv2Presets, APresetLoadedThroughLilvSetsItsValuesAndTheStateNamesIt)
{
    const TempFolder temp;
    ASSERT_TRUE(writeWavFile(temp.file("in.wav"), bursts(2, 48000.0, 0.3, 0.0), 48000.0));
    const auto& bank = vesk::engine::factoryPresets();
    const auto& table = vesk::engine::parameterTable();
    for (const size_t index : {static_cast<size_t>(1), bank.size() / 2, bank.size() - 1})
    {
        const auto& preset = bank[index];
        SCOPED_TRACE(preset.name);
        const auto folder = "saved" + juce::String(static_cast<int>(index));
        const auto run = runLv2Host({"process", uri, temp.path("in.wav"), temp.path("out.wav"), "--preset",
                                     uri + ":preset" + juce::String(static_cast<int>(index) + 1),
                                     "--save-state", temp.path(folder)});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(assertionLines(run.errors), juce::StringArray()) << run.errors;

        // What the plug-in reported to the host: every value the preset moved away from the default.
        const auto values = preset.values();
        const auto* reported = run.json["parameters"].getDynamicObject();
        ASSERT_NE(reported, nullptr) << run.output;
        for (size_t k = 0; k < table.size(); ++k)
            if (values[k] != table[k].defaultValue)
            {
                const auto key = uri + ":" + table[k].id;
                ASSERT_TRUE(reported->hasProperty(key)) << key << run.output;
                EXPECT_NEAR(static_cast<double>(reported->getProperty(key)), values[k],
                            1e-5 * (table[k].end - table[k].start))
                    << key;
            }

        const auto block = processorState(temp.file(folder + "/state.ttl"), uri);
        ASSERT_TRUE(block.has_value());
        vesk::engine::DelayProcessor restored;
        restored.setStateInformation(block->getData(), static_cast<int>(block->getSize()));
        EXPECT_EQ(restored.currentPreset().name, preset.name);
        EXPECT_FALSE(restored.isPresetChanged());
        EXPECT_FALSE(vesk::engine::SoundValues::differ(
            vesk::engine::SoundValues::current(restored.parameters), values));
    }
}
