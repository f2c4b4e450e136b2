// The controls as a user works them: knobs dragged and reset, the two switches, and the TIME knob
// following `sync` however it changes.
#include "EditorFixture.h"
#include "ProcessorHarness.h"
#include "UiDriver.h"

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// Counts host gestures and value changes of one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~GestureCounter() override { parameter.removeListener(this); }
    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool starting) override { (starting ? begins : ends) += 1; }
    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0;
};

// The point is in the component's own coordinates, which its mouse events use: a knob of 56 by 56
// gives (28, 28), wherever it lies in the editor.
juce::Point<float> centreOf(juce::Component& c)
{
    return c.getLocalBounds().getCentre().toFloat();
}
} // namespace

using EditorControls = EditorFixture;

// TIME, knob 0, is left out because the parameter it moves depends on `sync`; the next test covers
// it.
TEST_F(EditorControls, DraggingAKnobUpRaisesItsParameterAndDoubleClickOrAltClickResetsIt)
{
    auto& e = open();
    const struct
    {
        int knob;
        const char* id;
        float defaultValue;
    } cases[] = {{2, "feedback", 40}, {3, "mix", 30},       {1, "offset", 0}, {4, "drive", 0},  {5, "mod", 0},
                 {6, "lowcut", 120},  {7, "highcut", 7000}, {8, "duck", 0},   {9, "width", 100}};

    for (const auto& c : cases)
    {
        auto& slider = e.getKnobSlider(c.knob);
        const auto before = plain(c.id);
        const auto centre = centreOf(slider);
        // Screen y grows downwards, so -60 is a drag up. WIDTH alone is dragged down; the check
        // after it asks only that the value moved, in either direction.
        drag(slider, centre, centre.translated(0.0f, juce::String(c.id) == "width" ? 60.0f : -60.0f));
        EXPECT_NE(plain(c.id), before) << c.id;

        slider.mouseDoubleClick(syntheticMouseEvent(slider, centre, {}, 2));
        EXPECT_NEAR(plain(c.id), c.defaultValue, 1e-3f) << c.id;

        // Without a second drag the Alt-click would be checked on the value the double-click had
        // just restored, and would pass without doing anything.
        drag(slider, centre, centre.translated(0.0f, -30.0f));
        click(slider, centre, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
        EXPECT_NEAR(plain(c.id), c.defaultValue, 1e-3f) << c.id << " (Alt-click)";
    }
}

TEST_F(EditorControls, TimeKnobStepsThroughNoteValuesInSyncAndMillisecondsOtherwise)
{
    auto& e = open();
    auto& time = e.getKnobSlider(0);
    EXPECT_TRUE(e.isTimeKnobInSyncMode());
    // In sync the knob's value is an index into the note values, with 1/8D at 6, 1/4 at 8 and 1/1
    // at 11, hence the whole steps.
    EXPECT_DOUBLE_EQ(time.getMaximum(), 11.0);
    EXPECT_DOUBLE_EQ(time.getInterval(), 1.0);

    drag(time, centreOf(time), centreOf(time).translated(0.0f, -80.0f));
    EXPECT_GT(plain("time"), 6.0f);
    time.mouseDoubleClick(syntheticMouseEvent(time, centreOf(time), {}, 2));
    EXPECT_EQ(plain("time"), 6.0f) << "back to 1/8D";

    click(e.getPlaque(), {20.0f, 16.0f}); // SYNC off
    EXPECT_FALSE(e.isTimeKnobInSyncMode());
    EXPECT_DOUBLE_EQ(time.getMaximum(), 2000.0);
    EXPECT_NEAR(time.getValue(), 300.0, 1e-3);
    drag(time, centreOf(time), centreOf(time).translated(0.0f, -40.0f));
    EXPECT_GT(plain("timems"), 300.0f);
    time.mouseDoubleClick(syntheticMouseEvent(time, centreOf(time), {}, 2));
    EXPECT_NEAR(plain("timems"), 300.0f, 1e-3f);
}

TEST_F(EditorControls, SyncPressIsOneGestureAndRebindsAtOnceWhilePingPongLeavesTimeAlone)
{
    auto& e = open();
    GestureCounter sync(*processor.parameters.getParameter("sync"));
    GestureCounter pingPong(*processor.parameters.getParameter("pingpong"));

    // PING-PONG goes first, while `sync` is still on, so a rebind caused by any press of the
    // plaque would show here.
    click(e.getPlaque(), {200.0f, 16.0f}); // PING-PONG
    EXPECT_EQ(plain("pingpong"), 1.0f);
    EXPECT_EQ(pingPong.begins, 1);
    EXPECT_EQ(pingPong.ends, 1);
    EXPECT_TRUE(e.isTimeKnobInSyncMode());

    click(e.getPlaque(), {20.0f, 16.0f}); // SYNC
    EXPECT_EQ(plain("sync"), 0.0f);
    EXPECT_EQ(sync.begins, 1);
    EXPECT_EQ(sync.ends, 1);
    EXPECT_EQ(sync.changes, 1);
    EXPECT_FALSE(e.isTimeKnobInSyncMode()) << "without waiting for the timer";

    // Only the press is sent, with no release, so the switch has to act on mouseDown; `sync` was 0
    // and toggles back to 1.
    e.getPlaque().mouseDown(
        syntheticMouseEvent(e.getPlaque(), {20.0f, 16.0f}, juce::ModifierKeys::middleButtonModifier));
    EXPECT_EQ(plain("sync"), 1.0f) << "the other buttons press too (the right one opens a menu)";
}

TEST_F(EditorControls, HostChangeOfSyncRebindsTheTimeKnobAtTheNextTick)
{
    auto& e = open();
    setPlain("timems", 450);
    setPlain("sync", 0); // automation, behind the editor's back
    // The parameter is already 0, but the knob's binding is renewed on the next advanceAnimation,
    // so it still reads as synced.
    EXPECT_TRUE(e.isTimeKnobInSyncMode());

    // Audio runs: the engine published a block's delay, which the parameters do not give yet.
    processor.displayDelayMs = 400.0f;
    // A block count that moved since the last tick is what marks audio as running; with it
    // unchanged the readout would give the 450 ms of `timems`.
    ++processor.blocksProcessed;
    e.advanceAnimation(0.025f);
    EXPECT_FALSE(e.isTimeKnobInSyncMode());
    EXPECT_NEAR(e.getKnobSlider(0).getValue(), 450.0, 1e-2);
    EXPECT_EQ(e.knobValueText(e.getKnob(0)), "400 ms") << "the engine's delay, not the parameter";
}

// Until audio runs, or after it stopped, the readouts show what the parameters give at the last
// tempo a block used; while blocks flow, what the engine published.
TEST_F(EditorControls, WithoutAudioTheTimeReadoutFollowsTheParameters)
{
    auto& e = open();
    // The test gives the ticks itself, so none may come in between from the editor's own clock.
    e.stopTicking();
    // A dotted eighth is 0.75 of a beat: at 150 BPM a beat lasts 400 ms, which gives 300 ms, and
    // the 1/4 below gives the whole 400 ms.
    EXPECT_EQ(e.knobValueText(e.getKnob(0)), "1/8D   300 ms") << "1/8D at the fallback tempo, not 400 ms";

    setPlain("time", 8); // 1/4
    e.advanceAnimation(0.025f);
    EXPECT_EQ(e.knobValueText(e.getKnob(0)), "1/4   400 ms");

    setPlain("sync", 0);
    setPlain("timems", 450);
    e.advanceAnimation(0.025f);
    EXPECT_EQ(e.knobValueText(e.getKnob(0)), "450 ms");

    // A block at 120 BPM in sync mode, then no more blocks.
    ProcessorHarness host;
    auto& p = host.processor;
    // The factory has to be set before createEditor(), and the cast to a reference throws if
    // another kind of editor comes back.
    p.setEditorFactory([](DelayProcessor& owner) { return new DelayEditor(owner); });
    host.setTempo(120.0);
    host.prepare(48000.0, 64);
    std::unique_ptr<juce::AudioProcessorEditor> other(p.createEditor());
    auto& live = dynamic_cast<DelayEditor&>(*other);
    live.stopTicking();
    auto block = silence(2, 64);
    host.processBlock(block);
    live.advanceAnimation(0.025f);
    EXPECT_EQ(live.knobValueText(live.getKnob(0)), "1/8D   375 ms") << "the published delay";
    EXPECT_FLOAT_EQ(live.shownBpm(), 120.0f);

    host.set("time", 8);
    // No block runs during these ten ticks, 250 ms in all, so the published 375 ms goes stale and
    // the readout turns to the parameters: 1/4 at 120 BPM is 500 ms.
    for (int tick = 0; tick < 10; ++tick)
        live.advanceAnimation(0.025f);
    EXPECT_EQ(live.knobValueText(live.getKnob(0)), "1/4   500 ms")
        << "the parameters at the last tempo, 120 BPM";
}

TEST_F(EditorControls, MetersRiseAtOnceAndFallBy088ATick)
{
    auto& e = open();
    processor.inputPeaks[0] = 1.0f;
    processor.outputPeaks[1] = 0.5f;
    e.advanceAnimation(0.025f);
    EXPECT_FLOAT_EQ(e.getInputMeter()[0], 1.0f);
    EXPECT_FLOAT_EQ(e.getOutputMeter()[1], 0.5f);

    processor.inputPeaks[0] = 0.0f;
    processor.outputPeaks[1] = 0.0f;
    e.advanceAnimation(0.025f);
    EXPECT_FLOAT_EQ(e.getInputMeter()[0], 0.88f);
    // One fall has already happened, so 22 more make 23: 0.88 to the power of 23 is about 0.053,
    // between the two bounds.
    for (int tick = 1; tick < 23; ++tick)
        e.advanceAnimation(0.025f);
    EXPECT_LT(e.getInputMeter()[0], 0.06f);
    EXPECT_GT(e.getInputMeter()[0], 0.05f);
}

namespace
{
// The program's side of the status line. The real one watches the standalone's sound card and
// is tested there, on a JACK server; here the editor's side alone.
struct StatusOfAProgram : AudioStatus
{
    juce::String text;
    int settingsShown = 0;
    // An empty text means that nothing is wrong, and hides the line.
    juce::String problem() const override { return text; }
    void openAudioSettings() override { ++settingsShown; }
};
} // namespace

TEST_F(EditorControls, TheAudioStatusLineFollowsTheProgramAndOpensItsSettings)
{
    auto& e = open();
    e.stopTicking();
    auto& line = e.getAudioStatusBar();
    e.advanceAnimation(0.025f);
    EXPECT_FALSE(line.isVisible()) << "a plug-in installs no status: never a line";

    StatusOfAProgram status;
    status.text = "No audio: the JACK server stopped";
    e.setAudioStatus(&status);
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.getProblem(), status.text);
    EXPECT_EQ(line.getBounds(), AudioStatusBar::area());
    EXPECT_FALSE(line.getBounds().intersects(e.getPlaque().getBounds()));
    EXPECT_FALSE(line.getBounds().toFloat().intersects(EchoInfoBox::boxArea()));

    line.getSettingsButton().triggerClick();
    // triggerClick() only posts a message, so the count stays 0 until the queue is run.
    pumpMessages();
    EXPECT_EQ(status.settingsShown, 1);

    status.text.clear();
    e.advanceAnimation(0.025f);
    EXPECT_FALSE(line.isVisible()) << "audio runs again";
    // `status` is a local and the editor outlives it, so the pointer must be taken back before the
    // test returns.
    e.setAudioStatus(nullptr);
}
