// The host-facing parameter table: IDs, order, names, ranges, defaults, labels and kinds are what
// saved projects and automation lanes depend on. A parameter added later comes after the others,
// so that every earlier one keeps its index.
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace vesk::engine;

namespace
{
// Checks the parameters of a new DelayProcessor against a hand-written table, then the note-value
// helpers behind the "time" choice. The position in the table is the host index, so row i, the
// processor's parameter i, ParameterIds::all and parameterTable() must all name the same
// parameter. The kind of a row selects the JUCE parameter class expected and the further checks
// that apply, such as the skew for real ones.
enum class Kind
{
    boolean,
    choice,
    real
};

// One expected parameter. Range and default are in plain units, not normalised; for a choice they
// are list indices, so the default 6 of "time" means "1/8D". The skew is compared for real
// parameters only.
struct Row
{
    const char* id;
    const char* name;
    Kind kind;
    float start, end, skew, defaultValue;
    const char* label;
};

// A skew follows from the value wanted at mid travel: log(0.5) / log((centre - start) / (end -
// start)). For "timems" with centre 300 that is log(0.5) / log(299 / 1999) = 0.364822.
const Row table[] = {
    {"sync", "Sync", Kind::boolean, 0, 1, 1, 1, ""},
    {"time", "Time (sync)", Kind::choice, 0, 11, 1, 6, ""},
    {"timems", "Time (ms)", Kind::real, 1, 2000, 0.364822f, 300, "ms"},
    {"offset", "Offset", Kind::real, -50, 50, 1, 0, "%"},
    {"feedback", "Feedback", Kind::real, 0, 100, 1, 40, "%"},
    {"mix", "Mix", Kind::real, 0, 100, 1, 30, "%"},
    {"pingpong", "Ping-Pong", Kind::boolean, 0, 1, 1, 0, ""},
    {"lowcut", "Low Cut", Kind::real, 20, 2000, 0.289065f, 120, "Hz"},
    {"highcut", "High Cut", Kind::real, 1000, 20000, 0.519211f, 7000, "Hz"},
    {"drive", "Drive", Kind::real, 0, 100, 1, 0, "%"},
    {"mod", "Mod", Kind::real, 0, 100, 1, 0, "%"},
    {"duck", "Duck", Kind::real, 0, 100, 1, 0, "%"},
    {"width", "Width", Kind::real, 0, 100, 1, 100, "%"},
    {"dry", "Dry", Kind::boolean, 0, 1, 1, 1, ""},
};
} // namespace

TEST(ParameterTable, TheParametersInHostOrderWithTheirRangesDefaultsAndLabels)
{
    DelayProcessor processor;
    const auto& params = processor.getParameters();
    // Both sizes are settled first, since the loop uses one index for all the lists.
    ASSERT_EQ(params.size(), static_cast<int>(std::size(table)));
    ASSERT_EQ(ParameterIds::all.size(), std::size(table));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE(row.id);
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(params[i]);
        ASSERT_NE(p, nullptr);

        EXPECT_EQ(p->getParameterID(), row.id);
        // Compares the text; a plain equality check on two C strings would compare their
        // addresses.
        EXPECT_STREQ(ParameterIds::all[static_cast<size_t>(i)], row.id);
        EXPECT_STREQ(parameterTable()[static_cast<size_t>(i)].id, row.id);
        EXPECT_EQ(p->getName(100), row.name);
        EXPECT_EQ(p->getVersionHint(), 1);
        EXPECT_EQ(p->getLabel(), row.label);
        EXPECT_TRUE(p->isAutomatable());
        EXPECT_FALSE(p->isMetaParameter());
        EXPECT_FALSE(p->isOrientationInverted());
        EXPECT_EQ(p->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ(range.start, row.start);
        EXPECT_FLOAT_EQ(range.end, row.end);
        EXPECT_FALSE(range.symmetricSkew);
        // The default is held normalised, 0 to 1, and comes back through the skew in float, hence
        // the tolerance.
        EXPECT_NEAR(p->convertFrom0to1(p->getDefaultValue()), row.defaultValue, 1e-3f);
        // The raw value is already in plain units and shows that a new instance starts at its
        // defaults.
        EXPECT_NEAR(processor.parameters.getRawParameterValue(row.id)->load(), row.defaultValue, 1e-3f);

        switch (row.kind)
        {
        case Kind::boolean:
            EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(p), nullptr);
            break;
        case Kind::choice:
            // Has to stop the test on failure, because the next line dereferences the same cast.
            ASSERT_NE(dynamic_cast<juce::AudioParameterChoice*>(p), nullptr);
            EXPECT_EQ(dynamic_cast<juce::AudioParameterChoice*>(p)->choices, noteValueChoices());
            break;
        case Kind::real:
            EXPECT_NE(dynamic_cast<juce::AudioParameterFloat*>(p), nullptr);
            // An interval of zero means a continuous range, with no snapping to steps.
            EXPECT_EQ(range.interval, 0.0f);
            EXPECT_NEAR(range.skew, row.skew, 1e-6f);
            break;
        }
    }
}

TEST(ParameterTable, SkewedRangesHaveTheirCentreAtMidTravel)
{
    DelayProcessor processor;
    // Goes from the knob's middle to plain units: for "timems", 1 + 1999 * 0.5^(1 / 0.364822) is
    // about 300.
    auto mid = [&](const char* id) { return processor.parameters.getParameter(id)->convertFrom0to1(0.5f); };
    EXPECT_NEAR(mid("timems"), 300.0f, 0.01f);
    EXPECT_NEAR(mid("lowcut"), 200.0f, 0.01f);
    EXPECT_NEAR(mid("highcut"), 6000.0f, 0.05f);
}

TEST(NoteValues, LabelsAndBeatLengthsInListOrder)
{
    const char* labels[] = {"1/32", "1/16T", "1/16", "1/16D", "1/8T", "1/8",
                            "1/8D", "1/4T",  "1/4",  "1/4D",  "1/2",  "1/1"};
    // Lengths count quarter notes as 1. A T entry lasts two thirds of its plain note and a D entry
    // one and a half times: 1/8 is 0.5, 1/8T is 1/3 and 1/8D is 0.75.
    const double beats[] = {0.125, 1.0 / 6, 0.25, 0.375, 1.0 / 3, 0.5, 0.75, 2.0 / 3, 1.0, 1.5, 2.0, 4.0};

    ASSERT_EQ(noteValueChoices().size(), 12);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(noteValueChoices()[i], labels[i]);
        EXPECT_DOUBLE_EQ(noteValueBeats(i), beats[i]);
    }
    // Compares addresses, so a function that built a new list on each call would fail here.
    EXPECT_EQ(&noteValueChoices(), &noteValueChoices()) << "one shared list";
}

TEST(NoteValues, OutOfRangeIndicesTakeTheNearestEntry)
{
    EXPECT_DOUBLE_EQ(noteValueBeats(-1), 0.125);
    EXPECT_DOUBLE_EQ(noteValueBeats(12), 4.0);
    // The list goes by note name, not by length, so a higher index does not always mean a longer
    // delay.
    EXPECT_LT(noteValueBeats(7), noteValueBeats(6)) << "1/4T is shorter than 1/8D";
}

TEST(NoteValues, RawChoiceValuesRoundHalfToEvenThenClamp)
{
    // 6.5 and 7.5 are exact in float and so are true ties: they go to the even neighbours 6 and 8,
    // where rounding half up would give 7 and 8. 11.6 rounds to 12 and is then held at 11, the
    // last entry.
    const std::pair<float, int> cases[] = {{6.5f, 6},  {7.5f, 8},   {6.49f, 6},
                                           {-3.0f, 0}, {11.6f, 11}, {40.0f, 11}};
    for (const auto& [raw, index] : cases)
        EXPECT_EQ(noteValueIndexFromRaw(raw), index) << raw;
}
