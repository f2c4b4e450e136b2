// The instance's undo history on its own: steps of set values and of gestures, what enters it and
// what does not, how far back it goes, and what the host hears when a step is undone.
#include "ParameterSettings.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using vesk::tools::setPlainValue;

namespace
{
struct Gestures : juce::AudioProcessorParameter::Listener
{
    explicit Gestures(juce::AudioProcessor& p) : processor(p)
    {
        for (auto* param : processor.getParameters())
            param->addListener(this);
    }
    ~Gestures() override
    {
        for (auto* param : processor.getParameters())
            param->removeListener(this);
    }
    void parameterValueChanged(int index, float) override
    {
        if (!inGesture)
            log.add("change " + juce::String(index) + " outside a gesture");
    }
    void parameterGestureChanged(int index, bool starting) override
    {
        inGesture = starting;
        log.add((starting ? "begin " : "end ") + juce::String(index));
    }
    juce::AudioProcessor& processor;
    juce::StringArray log;
    bool inGesture = false;
};

class History : public testing::Test
{
protected:
    juce::RangedAudioParameter& param(const char* id) { return *processor.parameters.getParameter(id); }
    float plain(const char* id) { return processor.parameters.getRawParameterValue(id)->load(); }
    EditHistory::Change to(const char* id, float v) { return EditHistory::Change::toPlain(param(id), v); }

    DelayProcessor processor;
    EditHistory& history = processor.editHistory;
};
} // namespace

TEST_F(History, APerformedStepSetsItsValuesAsGesturesAndUndoesAndRedoes)
{
    Gestures host(processor);
    EXPECT_TRUE(history.perform("Try", {to("feedback", 70), to("mix", 50)}));
    EXPECT_FLOAT_EQ(plain("feedback"), 70.0f);
    EXPECT_FLOAT_EQ(plain("mix"), 50.0f);
    EXPECT_EQ(host.log, juce::StringArray({"begin 4", "end 4", "begin 5", "end 5"}));
    EXPECT_EQ(history.undoName(), "Try");

    host.log.clear();
    EXPECT_TRUE(history.undo());
    EXPECT_FLOAT_EQ(plain("feedback"), 40.0f);
    EXPECT_FLOAT_EQ(plain("mix"), 30.0f);
    EXPECT_EQ(host.log, juce::StringArray({"begin 5", "end 5", "begin 4", "end 4"}))
        << "in reverse, one gesture each";
    EXPECT_EQ(history.redoName(), "Try");
    EXPECT_TRUE(history.redo());
    EXPECT_FLOAT_EQ(plain("feedback"), 70.0f);

    EXPECT_FALSE(history.perform("Nothing", {to("feedback", 70)})) << "no change, no step";
    EXPECT_EQ(history.undoName(), "Try");
}

TEST_F(History, AGestureKeepsOnlyWhatItsParametersDid)
{
    history.beginGesture("Change Feedback", {&param("feedback")});
    setPlainValue(processor.parameters, "feedback", 66); // the editor's drag
    setPlainValue(processor.parameters, "width", 20);    // the host's automation meanwhile
    history.endGesture();
    EXPECT_EQ(history.undoName(), "Change Feedback");
    history.undo();
    EXPECT_FLOAT_EQ(plain("feedback"), 40.0f);
    EXPECT_FLOAT_EQ(plain("width"), 20.0f) << "automation is no part of the step";
    EXPECT_FALSE(history.canUndo());

    history.beginGesture("Change Mix", {&param("mix")});
    history.endGesture();
    EXPECT_FALSE(history.canUndo()) << "a gesture that changed nothing leaves no step";

    setPlainValue(processor.parameters, "drive", 30);
    EXPECT_FALSE(history.canUndo()) << "nor does a host's change";
}

TEST_F(History, ANewStepDropsWhatCouldBeRedoneAndUndoingAGestureEndsIt)
{
    history.perform("A", {to("drive", 10)});
    history.perform("B", {to("drive", 20)});
    history.undo();
    history.perform("C", {to("mod", 5)});
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoName(), "C");

    history.beginGesture("Change Duck", {&param("duck")});
    setPlainValue(processor.parameters, "duck", 45);
    EXPECT_TRUE(history.undo()) << "the open gesture is kept first, then undone";
    EXPECT_FLOAT_EQ(plain("duck"), 0.0f);
    EXPECT_FALSE(history.isInGesture());
    EXPECT_EQ(history.undoName(), "C");
}

TEST_F(History, HoldsAtLeastAHundredSteps)
{
    const int steps = EditHistory::capacity + 20;
    ASSERT_GE(EditHistory::capacity, 100);
    for (int i = 1; i <= steps; ++i)
        history.perform("Step " + juce::String(i), {to("feedback", static_cast<float>(i % 100))});
    int undone = 0;
    while (history.undo())
        ++undone;
    EXPECT_EQ(undone, EditHistory::capacity);
    EXPECT_NEAR(plain("feedback"), static_cast<float>(20 % 100), 1e-3f)
        << "back to the oldest kept step's start";
}

// A value the editor gives in the parameter's own units (a typed 375 ms, a default, a knob's
// value in a gesture) is held as given, and so is every value undo and redo give back: what the
// state saves and a host that speaks those units is told, not what the normalised round trip
// moves them to.
TEST_F(History, ValuesGivenInTheirUnitsComeBackExactlyThroughUndoAndRedo)
{
    const auto held = [this](const char* id)
    { return processor.plainValues.get(processor.plainValues.indexOf(param(id))); };
    ASSERT_NE(param("timems").convertFrom0to1(param("timems").convertTo0to1(375.0f)), 375.0f)
        << "a value the round trip moves";

    history.perform("Type", {to("timems", 375), to("lowcut", 333)});
    history.perform("Reset", {to("timems", 300)});
    // A drag, whose values reach the parameter another way: the editor holds the knob's value.
    history.beginGesture("Change Low Cut", {&param("lowcut")});
    setPlainValue(processor.parameters, "lowcut", 120);
    history.hold(param("lowcut"), 120);
    history.endGesture();
    EXPECT_EQ(held("lowcut"), 120.0f);

    const struct
    {
        bool undo;
        float timems, lowcut;
    } walk[] = {{true, 300, 333},  {true, 375, 333},  {true, 300, 120},
                {false, 375, 333}, {false, 300, 333}, {false, 300, 120}};
    for (const auto& step : walk)
    {
        EXPECT_TRUE(step.undo ? history.undo() : history.redo());
        EXPECT_EQ(held("timems"), step.timems);
        EXPECT_EQ(held("lowcut"), step.lowcut);
    }
}

TEST_F(History, StepsOfOneRunAreOneAndAnotherStepOrAnUndoEndsTheRun)
{
    // Three taps of one run, one step; the first tap of the next run, a step of its own.
    for (const float ms : {400.0f, 420.0f, 410.0f})
        history.perform("Tap the delay time", {to("timems", ms)}, 1);
    history.perform("Tap the delay time", {to("timems", 600.0f)}, 2);
    ASSERT_TRUE(history.undo());
    EXPECT_FLOAT_EQ(plain("timems"), 410.0f);
    ASSERT_TRUE(history.undo());
    EXPECT_FLOAT_EQ(plain("timems"), 300.0f) << "the whole first run at once";
    EXPECT_FALSE(history.canUndo());
    ASSERT_TRUE(history.redo());
    EXPECT_FLOAT_EQ(plain("timems"), 410.0f);

    // The same run after another step, or after an undo, starts a step of its own.
    history.perform("Tap the delay time", {to("timems", 500.0f)}, 3);
    history.perform("Change Mix", {to("mix", 50.0f)});
    history.perform("Tap the delay time", {to("timems", 520.0f)}, 3);
    ASSERT_TRUE(history.undo());
    EXPECT_FLOAT_EQ(plain("timems"), 500.0f);
    EXPECT_FLOAT_EQ(plain("mix"), 50.0f);
}

TEST_F(History, AStepOnSomethingElsePutsItBackAndJoinsItsRun)
{
    // VESK's own tempo, as the editor keeps it: set first, then kept as a step.
    auto& tempo = processor.ownTempo;
    auto setTempo = [&](float bpm, int run)
    {
        const auto before = tempo.get();
        const OwnTempo::Choice after{bpm, OwnTempo::Source::tapped};
        tempo.restore(after);
        history.keep(
            "Tap the tempo", [&tempo, before] { tempo.restore(before); },
            [&tempo, after] { tempo.restore(after); }, run);
    };
    setTempo(120.0f, 7);
    setTempo(121.0f, 7);
    EXPECT_EQ(history.undoName(), "Tap the tempo");
    ASSERT_TRUE(history.undo());
    EXPECT_FALSE(tempo.isChosen()) << "both taps of the run";
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(tempo.get().bpm, 121.0f);
    history.perform("Change Mix", {to("mix", 60.0f)});
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_FALSE(tempo.isChosen()) << "in order with the parameters' steps";
}
