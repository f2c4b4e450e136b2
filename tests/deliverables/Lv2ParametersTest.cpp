// VESK.lv2's parameters as an LV2 host meets them through lilv: the values told when the
// instance starts, when the host asks (patch:Get) and when a state is restored, and the values a
// host sends kept, told back and saved as sent, to the float.
#include "AudioFiles.h"
#include "Lv2Programs.h"
#include "ProcessorHarness.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
const juce::String uri{VESK_LV2_URI};
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::String parameterUri(const char* id)
{
    return uri + ":" + id;
}

juce::String number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// The values the plug-in reported, by the first frame of the block and then by parameter URI, in
// the order they came (a parameter told twice in a block appears twice).
using Reports = std::map<int, std::vector<std::pair<juce::String, float>>>;

Reports reportsOf(const ProgramRun& run)
{
    Reports reports;
    if (const auto* messages = run.json["messages"].getArray())
        for (const auto& m : *messages)
            reports[static_cast<int>(m["frame"])].emplace_back(
                m["property"].toString(), static_cast<float>(static_cast<double>(m["value"])));
    return reports;
}

// The block in which something done at `seconds` happens.
int blockAt(double seconds)
{
    const int frame = static_cast<int>(seconds * rate);
    return (frame + blockSize - 1) / blockSize * blockSize;
}

// Each parameter once, with these values.
void expectEveryParameterOnce(const std::vector<std::pair<juce::String, float>>& told,
                              const std::map<juce::String, float>& values)
{
    std::map<juce::String, int> times;
    for (const auto& [property, value] : told)
    {
        ++times[property];
        ASSERT_EQ(values.count(property), 1u) << property;
        EXPECT_EQ(value, values.at(property)) << property;
    }
    EXPECT_EQ(times.size(), values.size());
    for (const auto& [property, n] : times)
        EXPECT_EQ(n, 1) << property;
}

std::map<juce::String, float> defaults()
{
    std::map<juce::String, float> values;
    for (const auto& row : parameterTable())
        values[parameterUri(row.id)] = row.defaultValue;
    return values;
}

struct HostRun
{
    explicit HostRun(const juce::StringArray& args)
    {
        const auto audio = silence(2, static_cast<int>(rate / 2));
        EXPECT_TRUE(writeWavFile(temp.file("in.wav"), audio, rate));
        juce::StringArray all{
            "process", uri, temp.path("in.wav"), temp.path("out.wav"), "--block", juce::String(blockSize)};
        all.addArray(args);
        result = runLv2Host(all);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(assertionLines(result.errors), juce::StringArray()) << result.errors;
        reports = reportsOf(result);
    }
    TempFolder temp;
    ProgramRun result;
    Reports reports;
};
} // namespace

TEST(Lv2Parameters, AreToldWhenTheInstanceStartsAndWhenTheHostAsksInTheSameRun)
{
    const HostRun run({"--ask", "0.1", "--ask", "0.2=lowcut"});

    // The first run tells every value, the defaults as the table gives them; a patch:Get for
    // all is answered with every value, one for Low Cut with that one, each in its own run;
    // nothing else is said.
    ASSERT_EQ(run.reports.size(), 3u) << run.result.output;
    expectEveryParameterOnce(run.reports.at(0), defaults());
    ASSERT_EQ(run.reports.count(blockAt(0.1)), 1u) << run.result.output;
    expectEveryParameterOnce(run.reports.at(blockAt(0.1)), defaults());
    ASSERT_EQ(run.reports.count(blockAt(0.2)), 1u) << run.result.output;
    expectEveryParameterOnce(run.reports.at(blockAt(0.2)), {{parameterUri(ParameterIds::lowcut), 120.0f}});
}

TEST(Lv2Parameters, ARestoredStateIsToldWithoutBeingAskedFor)
{
    const std::map<juce::String, float> changed{{parameterUri(ParameterIds::timems), 333.0f},
                                                {parameterUri(ParameterIds::lowcut), 333.0f},
                                                {parameterUri(ParameterIds::feedback), 77.0f},
                                                {parameterUri(ParameterIds::pingpong), 1.0f}};
    juce::StringArray sets;
    for (const auto& [property, value] : changed)
        sets.addArray({"--set", property + "=" + number(value)});
    const TempFolder saved;
    auto args = sets;
    args.addArray({"--save-state", saved.path("state")});
    const HostRun saving(args);

    // Restored into a running instance a while after it started.
    const HostRun restoring({"--load-state", saved.path("state/state.ttl"), "--load-state-at", "0.1"});
    ASSERT_EQ(restoring.reports.count(blockAt(0.1)), 1u) << restoring.result.output;
    auto expected = defaults();
    for (const auto& [property, value] : changed)
        expected[property] = value;
    std::map<juce::String, float> last;
    for (const auto& [property, value] : restoring.reports.at(blockAt(0.1)))
        last[property] = value;
    EXPECT_EQ(last, expected);
}

namespace
{
struct SentCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
};

void PrintTo(const SentCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class Lv2ValuesSent : public testing::TestWithParam<SentCase>
{
};

TEST_P(Lv2ValuesSent, AreHeldToldBackAndSavedAsSentAndComeBackSoFromTheState)
{
    juce::StringArray args;
    for (const auto& [id, value] : GetParam().values)
        args.addArray({"--set", juce::String(id) + "=" + number(value)});
    const TempFolder states;
    args.addArray({"--save-state", states.path("first")});
    const HostRun first(args);
    // A new instance given the state only.
    const HostRun second(
        {"--load-state", states.path("first/state.ttl"), "--save-state", states.path("second")});

    for (const auto* run : {&first, &second})
    {
        SCOPED_TRACE(run == &first ? "sent" : "loaded from the state");
        ASSERT_EQ(run->reports.count(0), 1u) << run->result.output;
        std::map<juce::String, float> told;
        for (const auto& [property, value] : run->reports.at(0))
            told[property] = value;
        const auto saved =
            savedParameterValues(states.file(run == &first ? "first/state.ttl" : "second/state.ttl"), uri);
        for (const auto& [id, value] : GetParam().values)
        {
            EXPECT_EQ(told[parameterUri(id)], value) << id;
            EXPECT_EQ(saved.count(id) == 1 ? saved.at(id) : -1.0e9f, value) << id;
        }
    }
}

// The values the framework's round trip moves (Time 300 comes back as 299.999969, 50 as
// 49.9999962, Low Cut 120 as 120.000046, 333 as 332.999969, Mix 30 as 30.0000019, High Cut 7000
// as 7000.00049), and the ends of the ranges.
const SentCase sentCases[] = {
    {"MovedByTheRoundTrip",
     {{ParameterIds::timems, 50.0f},
      {ParameterIds::lowcut, 333.0f},
      {ParameterIds::mix, 30.0f},
      {ParameterIds::highcut, 7000.0f},
      {ParameterIds::offset, 12.3f}}},
    {"DefaultsSentAsValues", {{ParameterIds::timems, 300.0f}, {ParameterIds::lowcut, 120.0f}}},
    {"LowerEnds",
     {{ParameterIds::timems, 1.0f},
      {ParameterIds::lowcut, 20.0f},
      {ParameterIds::highcut, 1000.0f},
      {ParameterIds::offset, -50.0f},
      {ParameterIds::mix, 0.0f},
      {ParameterIds::width, 0.0f},
      {ParameterIds::time, 0.0f},
      {ParameterIds::sync, 0.0f}}},
    {"UpperEnds",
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
    {"Time333", {{ParameterIds::timems, 333.0f}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Lv2ValuesSent, testing::ValuesIn(sentCases),
                         [](const testing::TestParamInfo<SentCase>& test)
                         { return std::string(test.param.name); });
