// VESK.lv2 in Ardour 7, headless: on a mono and on a stereo track, both with strict I/O, it passes
// the clicks of a Lua DSP before it through, with VESK's echoes at the session tempo (120 BPM: the
// default 1/8D is 375 ms). In a second session Ardour deactivates and activates VESK while its
// echoes ring, and keeps the values its controls set in VESK's state, also after reopening.
// Ardour runs on a private X server (the framework opens a display connection for its message
// thread).
#include "AudioFiles.h"
#include "Lv2Programs.h"
#include "VirtualDisplay.h"
#include "engine/DelayProcessor.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <vector>

using namespace vesk::test;
using namespace vesk::tools;

namespace
{
constexpr int echoAt = 18000;     // 0.75 beat at 120 BPM, 48 kHz
constexpr int fallbackAt = 14400; // the same at VESK's own 150 BPM, for a host without a tempo

float peakAround(const float* x, int length, int at)
{
    float peak = 0.0f;
    for (int i = juce::jmax(0, at - 2); i <= juce::jmin(length - 1, at + 2); ++i)
        peak = juce::jmax(peak, std::abs(x[i]));
    return peak;
}

// One session for every case: ardour7-lua runs the script, on a private X server and with a home
// folder of its own.
struct ArdourRun
{
    explicit ArdourRun(const char* script = ARDOUR_SCRIPT, const juce::StringArray& more = {})
    {
        // Ardour finds Lua DSP scripts in its user configuration.
        const auto scripts = temp.file("home/.config/ardour7/scripts");
        scripts.createDirectory();
        juce::File(ARDOUR_CLICKS).copyFileTo(scripts.getChildFile("vesk-test-clicks.lua"));
        juce::File(ARDOUR_RESTART_SIGNAL).copyFileTo(scripts.getChildFile("vesk-test-restart-signal.lua"));
        const VirtualDisplay display(temp.file("xvfb.log"));
        if (!display.isRunning())
            return;

        // Ardour's own process thread has been seen to die once in many runs (a protection fault in
        // a tree walk of the standard library) while the script was still building the session,
        // before VESK was on a track. Such a run says nothing about the plug-in: it is run once
        // more, and the first attempt stays in the report.
        for (int attempt = 1; attempt <= 2; ++attempt)
        {
            temp.file("session").deleteRecursively();
            temp.file("session-restart").deleteRecursively();
            const auto t0 = juce::Time::getMillisecondCounterHiRes();
            juce::StringArray command{"ardour7-lua", script, temp.path("session"), VESK_LV2_URI};
            command.addArray(more);
            run = runCommand(command, {"HOME=" + temp.path("home"), lv2Path(),
                                       "DISPLAY=" + juce::String(display.getName())});
            seconds = (juce::Time::getMillisecondCounterHiRes() - t0) / 1000.0;
            if (run.output.contains("insert ") || run.output.contains("loaded ") || attempt == 2)
                break;
            firstAttempt = report();
            std::cerr << "ardour7-lua stopped before VESK was on a track; running it again. It printed:\n"
                      << firstAttempt << "\n";
        }
    }

    juce::String report() const
    {
        const auto last = run.output + "\n" + run.errors + "\n(ardour7-lua ran for " +
                          juce::String(seconds, 1) + " s, exit code " + juce::String(run.exitCode) + ")";
        return firstAttempt.isEmpty() ? last
                                      : "first attempt:\n" + firstAttempt + "\nsecond attempt:\n" + last;
    }

    // What the recorder of track `name` took on one side (Ardour writes a file per channel).
    juce::AudioBuffer<float> recorded(const juce::String& name, const char* side,
                                      const char* session = "session") const
    {
        const auto files = temp.file(session).findChildFiles(juce::File::findFiles, true,
                                                             "*rec-" + name + "*%" + side + ".wav");
        if (files.size() != 1)
            return {};
        const auto audio = readAudioFile(files[0]);
        return audio ? audio->samples : juce::AudioBuffer<float>();
    }

    TempFolder temp;
    ProgramRun run;
    double seconds = 0.0;
    juce::String firstAttempt;
};

const ArdourRun& ardour()
{
    static const ArdourRun once;
    return once;
}
} // namespace

TEST(Ardour, RunsTheSessionScriptWithoutAFrameworkAssertion)
{
    const auto& a = ardour();
    EXPECT_EQ(a.run.exitCode, 0) << a.report();
    EXPECT_TRUE(juce::StringArray::fromLines(a.run.output).contains("done")) << a.report();
    EXPECT_EQ(assertionLines(a.report()), juce::StringArray()) << a.report();
}

TEST(Ardour, GivesThePlugInOneStreamOnAMonoTrackAndTwoOnAStereoTrack)
{
    const auto lines = juce::StringArray::fromLines(ardour().run.output);
    EXPECT_TRUE(lines.contains("insert mono 1 1")) << ardour().report();
    EXPECT_TRUE(lines.contains("insert stereo 2 2")) << ardour().report();
}

TEST(Ardour, SavesEachVeskWithItsParametersAsControlsAndTheProcessorState)
{
    const auto& a = ardour();
    const auto session = juce::XmlDocument::parse(a.temp.file("session/vesk.ardour"));
    ASSERT_NE(session, nullptr) << a.report();
    const juce::String uri(VESK_LV2_URI);

    std::vector<const juce::XmlElement*> inserts;
    std::function<void(const juce::XmlElement&)> find = [&](const juce::XmlElement& e)
    {
        if (e.hasTagName("Processor") && e.getStringAttribute("type") == "lv2" &&
            e.getStringAttribute("unique-id") == uri)
            inserts.push_back(&e);
        for (const auto* child : e.getChildIterator())
            find(*child);
    };
    find(*session);
    ASSERT_EQ(inserts.size(), 2u) << a.report();

    const vesk::engine::DelayProcessor defaults;
    for (const auto* insert : inserts)
    {
        const auto id = insert->getStringAttribute("id");
        SCOPED_TRACE("processor " + id);
        // Ardour makes an automatable control of every LV2 parameter.
        juce::StringArray controls;
        for (const auto* child : insert->getChildWithTagNameIterator("Controllable"))
            if (child->getStringAttribute("name").startsWith("property-"))
                controls.add(
                    child->getStringAttribute("name").fromFirstOccurrenceOf("property-", false, false));
        juce::StringArray expected;
        for (const auto* p : defaults.getParameters())
            expected.add(uri + ":" +
                         dynamic_cast<const juce::AudioProcessorParameterWithID*>(p)->getParameterID());
        controls.sort(false);
        expected.sort(false);
        EXPECT_EQ(controls, expected);

        // And it keeps the plug-in's state beside the session, readable by a processor.
        const auto states =
            a.temp.file("session/plugins/" + id).findChildFiles(juce::File::findFiles, true, "state.ttl");
        ASSERT_EQ(states.size(), 1);
        const auto block = processorState(states[0], uri);
        ASSERT_TRUE(block.has_value()) << states[0].loadFileAsString();
        vesk::engine::DelayProcessor restored;
        restored.parameters.getParameter("feedback")->setValueNotifyingHost(0.0f);
        restored.setStateInformation(block->getData(), static_cast<int>(block->getSize()));
        for (int i = 0; i < restored.getParameters().size(); ++i)
            EXPECT_EQ(restored.getParameters()[i]->getValue(), defaults.getParameters()[i]->getValue());

        // The defaults as the parameter table gives them, not as the framework converts them back.
        const auto saved = savedParameterValues(states[0], uri);
        for (const auto& row : vesk::engine::parameterTable())
            EXPECT_EQ(saved.count(row.id) == 1 ? saved.at(row.id) : -1.0e9f, row.defaultValue) << row.id;
    }
}

// The second session: VESK with a long tail (300 ms, feedback 90 %, mix 100 %) after a second of
// noise, deactivated and activated by Ardour about half a second later.
TEST(Ardour, StartsVeskFromSilenceWhenItActivatesItAgain)
{
    const auto& a = ardour();
    ASSERT_TRUE(juce::StringArray::fromLines(a.run.output).contains("restarted")) << a.report();
    const auto second = [](double seconds) { return static_cast<int>(seconds * 48000.0); };
    for (const auto* side : {"L", "R"})
    {
        SCOPED_TRACE(side);
        const auto audio = a.recorded("restart", side, "session-restart");
        ASSERT_EQ(audio.getNumChannels(), 1) << a.report();
        ASSERT_GT(audio.getNumSamples(), second(3.0)) << a.report();
        const auto peak = [&](double from, double to)
        { return audio.getMagnitude(0, second(from), second(to) - second(from)); };
        EXPECT_GT(peak(0.5, 1.0), 0.3f) << "the noise";
        EXPECT_GT(peak(1.1, 1.4), 0.3f) << "its echoes, before the restart";
        // Silence from the restart on, below -120 dBFS, where the old echoes would ring on.
        EXPECT_LT(peak(1.9, 2.45), 1.0e-6f);
        // Running again: the click at 2.5 s and its echo 300 ms later.
        EXPECT_GT(peak(2.45, 2.55), 0.4f);
        EXPECT_GT(peak(2.75, 2.85), 0.1f);
    }
}

// The values Ardour's controls sent to VESK (in their units, as LV2 parameters are sent) are in
// every state Ardour saved, to the float, with the untouched ones at their defaults: after the
// first save, and after the session was opened again and saved as another snapshot.
TEST(Ardour, KeepsTheValuesItSetInVeskStateToTheFloatAlsoAfterReopening)
{
    const auto& a = ardour();
    const juce::String uri(VESK_LV2_URI);
    std::map<juce::String, float> expected;
    for (const auto& row : vesk::engine::parameterTable())
        expected[row.id] = row.defaultValue;
    const std::pair<const char*, float> set[] = {{"sync", 0.0f},  {"timems", 300.0f}, {"feedback", 90.0f},
                                                 {"mix", 100.0f}, {"lowcut", 120.0f}, {"highcut", 7000.0f}};
    for (const auto& [id, value] : set)
        expected[id] = value;

    // Each snapshot names a state of its own: Ardour's folder for the plug-in, and the state's in it.
    for (const auto* snapshot : {"restart.ardour", "reloaded.ardour"})
    {
        SCOPED_TRACE(snapshot);
        const auto session = juce::XmlDocument::parse(a.temp.file("session-restart").getChildFile(snapshot));
        ASSERT_NE(session, nullptr) << a.report();
        juce::File state;
        std::function<void(const juce::XmlElement&)> find = [&](const juce::XmlElement& e)
        {
            if (e.hasTagName("Processor") && e.getStringAttribute("unique-id") == uri)
                if (const auto* lv2 = e.getChildByName("lv2"))
                    state = a.temp.file("session-restart/plugins/" + e.getStringAttribute("id") + "/" +
                                        lv2->getStringAttribute("state-dir") + "/state.ttl");
            for (const auto* child : e.getChildIterator())
                find(*child);
        };
        find(*session);
        ASSERT_TRUE(state.existsAsFile()) << a.report();
        EXPECT_EQ(savedParameterValues(state, uri), expected) << state.loadFileAsString();
    }
}

class ArdourTrack : public testing::TestWithParam<const char*>
{
};

TEST_P(ArdourTrack, PassesTheClicksWithVeskEchoesAtTheSessionTempo)
{
    for (const auto* side : {"L", "R"})
    {
        SCOPED_TRACE(side);
        const auto audio = ardour().recorded(GetParam(), side);
        ASSERT_EQ(audio.getNumChannels(), 1) << ardour().report();
        const int length = audio.getNumSamples();
        ASSERT_GT(length, 2 * echoAt) << ardour().report();
        const float* x = audio.getReadPointer(0);

        // The clicks (0.5, less the pan law's 3 dB on the mono track) come through dry; each
        // one's echo follows it 375 ms later, and nothing stands where VESK's own 150 BPM would
        // have put it.
        int clicks = 0;
        float weakestEcho = 1.0f, strongestAtFallback = 0.0f;
        juce::String seen;
        for (int i = 0; i + echoAt + 2 < length; ++i)
        {
            if (std::abs(x[i]) < 0.3f)
                continue;
            ++clicks;
            weakestEcho = juce::jmin(weakestEcho, peakAround(x, length, i + echoAt));
            seen << " " << i << ": " << peakAround(x, length, i + echoAt) << ";";
            strongestAtFallback = juce::jmax(strongestAtFallback, peakAround(x, length, i + fallbackAt));
            i += 10;
        }
        EXPECT_GE(clicks, 5) << ardour().report();
        EXPECT_GT(weakestEcho, 0.02f) << "clicks and their echoes:" << seen;
        EXPECT_LT(strongestAtFallback, weakestEcho * 0.05f) << "echo " << weakestEcho;
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ArdourTrack, testing::Values("mono", "stereo"),
                         [](const testing::TestParamInfo<const char*>& test)
                         { return std::string(test.param); });

// Ardour's preset menu: it lists VESK's factory presets from the bundle, loading one sets the
// plug-in's values, and the state Ardour keeps in the session names the preset.
TEST(Ardour, LoadsAFactoryPresetFromItsPresetMenuAndTheValuesFollow)
{
    const char* const name = "Dub Echo";
    const ArdourRun a(ARDOUR_PRESETS, {name});
    const auto lines = juce::StringArray::fromLines(a.run.output);
    ASSERT_TRUE(lines.contains(juce::String("loaded ") + name)) << a.report();
    EXPECT_TRUE(lines.contains("done")) << a.report();
    EXPECT_EQ(assertionLines(a.report()), juce::StringArray()) << a.report();

    const auto states =
        a.temp.file("session/plugins").findChildFiles(juce::File::findFiles, true, "state.ttl");
    ASSERT_EQ(states.size(), 1) << a.report();
    const auto block = processorState(states[0], VESK_LV2_URI);
    ASSERT_TRUE(block.has_value()) << states[0].loadFileAsString();
    vesk::engine::DelayProcessor restored;
    restored.setStateInformation(block->getData(), static_cast<int>(block->getSize()));
    EXPECT_EQ(restored.currentPreset().name, name);
    EXPECT_FALSE(restored.isPresetChanged());
    const auto& preset =
        vesk::engine::factoryPresets()[static_cast<size_t>(vesk::engine::findFactoryPreset(name))];
    EXPECT_FALSE(vesk::engine::SoundValues::differ(vesk::engine::SoundValues::current(restored.parameters),
                                                   preset.values()));
}
