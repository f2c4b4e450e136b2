// VESK's own tempo, for when no host sends one: taps and typed tempi, what wins over what, and
// how it is kept with the plug-in state.
#include "ParameterSettings.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// Taps at these moments (seconds) from a fresh tapper; the beat after the last one.
std::optional<double> beatAfter(const std::vector<double>& taps)
{
    TapTempo tapper;
    std::optional<double> beat;
    for (const double t : taps)
        beat = tapper.tap(t);
    return beat;
}

std::vector<double> steady(double from, double interval, int count)
{
    std::vector<double> taps;
    for (int i = 0; i < count; ++i)
        taps.push_back(from + interval * i);
    return taps;
}

std::vector<double> joined(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void load(DelayProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

juce::MemoryBlock stateText(const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(xml), block);
    return block;
}

// One silent block; what the processor then publishes.
struct Published
{
    float bpm, delayMs;
    TempoSource source;
};

Published runBlock(ProcessorHarness& h)
{
    auto block = silence(2, 256);
    h.processBlock(block);
    return {h.processor.displayBpm.load(), h.processor.displayDelayMs.load(),
            h.processor.displayTempoSource.load()};
}
} // namespace

TEST(TapTempo, TapSequencesAndTheTempoOrFreeTimeEachGives)
{
    // The beat is the average of the last four intervals that belong to it.
    const struct
    {
        const char* what;
        std::vector<double> taps;
        std::optional<double> bpm; // nothing: no beat yet
    } cases[] = {
        {"one tap is no beat yet", {3.0}, std::nullopt},
        {"two taps give one interval", {0.0, 0.5}, 120.0},
        {"steady at 120 BPM", steady(10.0, 0.5, 8), 120.0},
        {"steady at 84 BPM", steady(0.0, 60.0 / 84.0, 6), 84.0},
        // 600, 560, 520, 480, 440 ms: the last four average 500 ms.
        {"accelerating", {0.0, 0.6, 1.16, 1.68, 2.16, 2.6}, 120.0},
        {"slowing down", {0.0, 0.4, 0.84, 1.32, 1.84, 2.4}, 60.0 / 0.5},
        {"one stray tap between two beats", {0.0, 0.5, 1.0, 1.2, 1.5, 2.0}, 120.0},
        {"a missed beat", {0.0, 0.5, 1.0, 2.0, 2.5, 3.0}, 120.0},
        {"one stray tap, the beat not yet back", {0.0, 0.5, 1.0, 1.2}, 120.0},
        {"a bouncing button", {0.0, 0.5, 0.52, 1.0, 1.02, 1.5}, 120.0},
        // 120 BPM, then 90: two intervals off the old beat that agree are the new one.
        {"a new tempo", joined(steady(0.0, 0.5, 4), steady(1.5 + 2.0 / 3.0, 2.0 / 3.0, 2)), 90.0},
        // A pause of more than 2 s: the next taps start over.
        {"a pause, then one tap", joined(steady(0.0, 0.5, 4), {4.0}), std::nullopt},
        {"a pause, then a new beat", joined(steady(0.0, 0.5, 4), {4.0, 4.75}), 80.0},
        {"the slowest beat: 2 s", {0.0, 2.0}, 30.0},
        {"just over 2 s is a pause", {0.0, 2.001}, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto beat = beatAfter(c.taps);
        ASSERT_EQ(beat.has_value(), c.bpm.has_value());
        if (!beat)
            continue;
        EXPECT_NEAR(TapTempo::bpmFor(*beat), *c.bpm, 1e-6);
        // With SYNC off the same taps set the free time: the beat in milliseconds.
        EXPECT_NEAR(TapTempo::millisecondsFor(*beat), 60000.0 / *c.bpm, 1e-6);
    }
}

TEST(OwnTempo, TakesTempiStrictlyBetween20And999AndRefusesOthers)
{
    const struct
    {
        double bpm;
        bool taken;
    } cases[] = {{120.0, true},   {20.01, true},         {998.9, true},     {20.0, false},
                 {999.0, false},  {19.99, false},        {1000.0, false},   {0.0, false},
                 {-120.0, false}, {std::nan(""), false}, {HUGE_VAL, false}, {999.0 - 1e-9, false}};
    for (const auto& c : cases)
    {
        OwnTempo tempo;
        ASSERT_TRUE(tempo.set(OwnTempo::Source::typed, 100.0));
        EXPECT_EQ(tempo.set(OwnTempo::Source::typed, c.bpm), c.taken) << c.bpm;
        EXPECT_FLOAT_EQ(tempo.get().bpm, c.taken ? static_cast<float>(c.bpm) : 100.0f)
            << c.bpm << ": a refused tempo changes nothing";
    }
    OwnTempo tempo;
    EXPECT_FALSE(tempo.set(OwnTempo::Source::none, 120.0));
    EXPECT_FALSE(tempo.isChosen());
}

TEST(OwnTempo, AHostTempoWinsAndWithoutOneTheOwnTempoReplacesTheFallback)
{
    ProcessorHarness h;
    h.prepare(48000.0);
    const auto fresh = runBlock(h);
    EXPECT_EQ(fresh.source, TempoSource::fallback) << "a fresh instance keeps 150 BPM";
    EXPECT_FLOAT_EQ(fresh.bpm, 150.0f);

    ASSERT_TRUE(h.processor.ownTempo.set(OwnTempo::Source::tapped, 100.0));
    const auto own = runBlock(h);
    EXPECT_EQ(own.source, TempoSource::tapped);
    EXPECT_FLOAT_EQ(own.bpm, 100.0f);
    EXPECT_NEAR(own.delayMs, 450.0f, 1e-3f) << "1/8 dotted at 100 BPM";

    for (const double hostBpm : {120.0, 20.5})
    {
        h.setTempo(hostBpm);
        const auto host = runBlock(h);
        EXPECT_EQ(host.source, TempoSource::host);
        EXPECT_FLOAT_EQ(host.bpm, static_cast<float>(hostBpm));
    }

    // A tempo the host cannot give counts as none.
    h.setTempo(999.0);
    EXPECT_EQ(runBlock(h).source, TempoSource::tapped);
    h.setTempo(std::nullopt);
    ASSERT_TRUE(h.processor.ownTempo.set(OwnTempo::Source::typed, 133.0));
    const auto typed = runBlock(h);
    EXPECT_EQ(typed.source, TempoSource::typed);
    EXPECT_NEAR(typed.delayMs, 0.75f * 60000.0f / 133.0f, 1e-3f);

    // The free time uses no tempo at all.
    setPlainValue(h.processor.parameters, ParameterIds::sync, 0.0f);
    EXPECT_NEAR(runBlock(h).delayMs, 300.0f, 1e-3f);
}

TEST(OwnTempo, IsKeptWithTheStateAndAStateWithoutOneLeavesTheFallback)
{
    for (const auto source : {OwnTempo::Source::tapped, OwnTempo::Source::typed})
    {
        DelayProcessor a;
        ASSERT_TRUE(a.ownTempo.set(source, 60.0 / 0.4625)); // a tapped beat of 462.5 ms
        DelayProcessor b;
        load(b, stateOf(a));
        EXPECT_EQ(b.ownTempo.get(), a.ownTempo.get()) << "exactly the same tempo and source";
    }

    // The element beside the parameters, as an older VESK skips it.
    DelayProcessor a;
    ASSERT_TRUE(a.ownTempo.set(OwnTempo::Source::typed, 97.5));
    const auto block = stateOf(a);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    const auto* tempo = xml->getChildByName("TEMPO");
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(tempo->getStringAttribute("source"), "set");
    EXPECT_EQ(tempo->getDoubleAttribute("bpm"), 97.5);
    EXPECT_EQ(xml->getNumChildElements(), static_cast<int>(numParameters) + 1);

    // A project saved without an own tempo brings the fallback back.
    DelayProcessor plain;
    load(a, stateOf(plain));
    EXPECT_FALSE(a.ownTempo.isChosen());
    const auto fresh = stateOf(plain);
    EXPECT_EQ(juce::AudioProcessor::getXmlFromBinary(fresh.getData(), static_cast<int>(fresh.getSize()))
                  ->getChildByName("TEMPO"),
              nullptr)
        << "no element while nothing is chosen: a fresh state stays as it was";
}

TEST(OwnTempo, ADamagedTempoElementIsIgnoredAndTheFirstOneCounts)
{
    // Each state is loaded into an instance whose own tempo is 88 BPM, typed.
    const struct
    {
        const char* what;
        const char* tempo;
        OwnTempo::Choice after;
    } cases[] = {
        {"tapped", R"(<TEMPO bpm="101.25" source="tap"/>)", {101.25f, OwnTempo::Source::tapped}},
        {"no element", "", {}},
        {"out of range", R"(<TEMPO bpm="1000" source="set"/>)", {88.0f, OwnTempo::Source::typed}},
        {"20 exactly", R"(<TEMPO bpm="20" source="set"/>)", {88.0f, OwnTempo::Source::typed}},
        {"not a number", R"(<TEMPO bpm="fast" source="set"/>)", {88.0f, OwnTempo::Source::typed}},
        {"no bpm", R"(<TEMPO source="tap"/>)", {88.0f, OwnTempo::Source::typed}},
        {"an unknown source", R"(<TEMPO bpm="120" source="host"/>)", {88.0f, OwnTempo::Source::typed}},
        {"the first of two",
         R"(<TEMPO bpm="70" source="tap"/><TEMPO bpm="140" source="set"/>)",
         {70.0f, OwnTempo::Source::tapped}},
        {"a lower-case tag is another element", R"(<tempo bpm="70" source="tap"/>)", {}},
    };
    for (const auto& c : cases)
    {
        DelayProcessor p;
        ASSERT_TRUE(p.ownTempo.set(OwnTempo::Source::typed, 88.0));
        load(p, stateText(juce::String(R"(<VESK><PARAM id="mix" value="44"/>)") + c.tempo + "</VESK>"));
        EXPECT_EQ(p.ownTempo.get(), c.after) << c.what;
        EXPECT_FLOAT_EQ(p.parameters.getRawParameterValue("mix")->load(), 44.0f) << c.what;
    }
}
