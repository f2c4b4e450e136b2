// Knobs under the mouse, through the window: a plain drag keeps the framework's pace, Shift makes
// drags and the wheel ten times finer, the resets, and one host gesture per action.
#include "ControlsFixture.h"

using namespace vesk::test;

namespace
{
// Indices for getKnobSlider. The TIME knob keeps index 0 in both modes, while the parameter behind
// it changes with SYNC between "time" and "timems".
constexpr int timeKnob = 0, feedbackKnob = 2, lowCutKnob = 6;
constexpr auto shift = juce::ModifierKeys::shiftModifier;
} // namespace

using KnobGestures = ControlsFixture;

TEST_F(KnobGestures, AShiftDragMovesATenthOfAPlainDragOfTheSameLength)
{
    const struct
    {
        const char* what;
        int knob;
        const char* id;
        bool sync;
        // Both are plain figures: start is in the parameter's own unit and pixels is the length of
        // the upward drag.
        float start, pixels;
    } cases[] = {
        {"FEEDBACK, linear", feedbackKnob, "feedback", true, 20.0f, 100.0f},
        {"LOW CUT, skewed", lowCutKnob, "lowcut", true, 60.0f, 100.0f},
        {"TIME in ms, skewed", timeKnob, "timems", false, 100.0f, 100.0f},
        {"TIME in sync, twelve note values", timeKnob, "time", true, 0.0f, 230.0f},
    };
    for (const auto& c : cases)
    {
        // SYNC is set before the window opens because it decides which parameter the TIME knob
        // drives, and c.id has to name that one.
        setPlain("sync", c.sync ? 1.0f : 0.0f);
        auto& e = openWindow();
        auto& knob = e.getKnobSlider(c.knob);
        const auto from = centreOf(knob);
        // Up is negative y, and dragging up raises the value.
        const auto to = from.translated(0.0f, -c.pixels);

        setPlain(c.id, c.start);
        const float before = normalised(c.id);
        window::drag(knob, from, to);
        const float plainMove = normalised(c.id) - before;

        // Back to the same start, so that both moves can be measured from one "before". The log is
        // created after this, so it covers the fine drag alone.
        setPlain(c.id, c.start);
        HostLog host(param(c.id));
        window::drag(knob, from, to, shift);
        const float fineMove = normalised(c.id) - before;

        if (c.knob == timeKnob && c.sync)
        {
            // Eleven steps over the travel: 230 units are 10.1 steps, a tenth of them 1.01.
            EXPECT_EQ(plain(c.id), 1.0f) << c.what;
            // 230 / 250 * 11 = 10.12 steps, which snaps to 10. The normalised move is then 10/11,
            // and multiplying by 11 gives the step count back.
            EXPECT_NEAR(plainMove * 11.0f, 10.0f, 1e-4f) << c.what;
        }
        else
        {
            // Normalised figures are compared, so the skewed ranges obey the same rule as the
            // linear one: 100 units give 0.4 plainly and 0.04 with Shift. For FEEDBACK that is 20
            // to 60 % and 20 to 24 %.
            EXPECT_NEAR(plainMove, c.pixels / 250.0f, 1e-4f) << c.what << ": about 250 units for the travel";
            EXPECT_NEAR(fineMove, plainMove / 10.0f, 1e-4f) << c.what;
        }
        EXPECT_TRUE(host.gestures(1))
            << c.what << ": one gesture for the drag, not " << host.begins << " and " << host.ends;
        EXPECT_EQ(host.changesOutsideGestures, 0) << c.what;
    }
}

// The drag goes right first and then up, since both directions raise the value. One unit is 1/250
// of the travel, 0.4 % here, so a pace that depended on speed would show up in such small moves.
TEST_F(KnobGestures, SlowMovesAddUpAndShiftChangesThePaceMidDrag)
{
    auto& e = openWindow();
    auto& knob = e.getKnobSlider(feedbackKnob);
    setPlain("feedback", 40.0f);
    auto p = centreOf(knob);

    window::press(knob, p);
    for (int i = 0; i < 10; ++i)
        window::press(knob, p = p.translated(1.0f, 0.0f)); // held: a move of one unit
    EXPECT_NEAR(plain("feedback"), 44.0f, 1e-3f) << "ten moves of one unit: 4 % (the speed mode is gone)";
    // A unit is now worth 0.04 %, so ten of them add 0.4 to the 44 already reached. Rescaling the
    // whole 20 units when Shift goes down would make the value jump back to 40.8.
    for (int i = 0; i < 10; ++i)
        window::press(knob, p = p.translated(0.0f, -1.0f), juce::ModifierKeys::leftButtonModifier | shift);
    EXPECT_NEAR(plain("feedback"), 44.4f, 1e-3f) << "with Shift pressed on the way";
    window::release(knob, p);
}

TEST_F(KnobGestures, ShiftWheelIsATenthOfAWheelStepAndABurstIsOneGesture)
{
    auto& e = openWindow();
    auto& knob = e.getKnobSlider(feedbackKnob);
    const auto at = centreOf(knob);

    setPlain("feedback", 50.0f);
    window::wheel(knob, at, window::wheelNotch);
    const float notch = plain("feedback") - 50.0f;
    EXPECT_NEAR(notch, 100.0f * 0.15f * window::wheelNotch, 1e-3f) << "the framework's step, 2.9 %";
    // Closes the gesture by hand instead of waiting for the wheel to rest, so that the next turn
    // starts one of its own.
    knob.finishWheelGesture();

    setPlain("feedback", 50.0f);
    window::wheel(knob, at, window::wheelNotch, shift);
    EXPECT_NEAR(plain("feedback") - 50.0f, notch / 10.0f, 1e-4f);
    knob.finishWheelGesture();

    // A burst of notches, then the wheel rests: one gesture, one step.
    setPlain("feedback", 50.0f);
    HostLog host(param("feedback"));
    // Turned the other way, so the five steps are subtracted: about 14.6 % below 50.
    for (int i = 0; i < 5; ++i)
        window::wheel(knob, at, -window::wheelNotch);
    EXPECT_EQ(host.begins, 1);
    EXPECT_EQ(host.ends, 0) << "still turning";
    // Nothing calls finishWheelGesture here, so the end has to come from the running message loop.
    EXPECT_TRUE(pumpUntil([&] { return host.ends == 1; })) << "the gesture ends once the wheel rests";
    EXPECT_TRUE(host.gestures(1));
    EXPECT_NEAR(plain("feedback"), 50.0f - 5.0f * notch, 1e-3f);
    EXPECT_EQ(processor.editHistory.undoName(), "Change Feedback");
}

// A plain wheel step is 2.9 % of the travel, about 0.32 of one of the eleven steps, and would
// round back to the old note value. A notch therefore has to count as a whole step, with Shift as
// well.
TEST_F(KnobGestures, WheelOnTheSyncedTimeKnobMovesOneNoteValueANotch)
{
    auto& e = openWindow();
    auto& knob = e.getKnobSlider(timeKnob);
    for (const auto mods : {juce::ModifierKeys(), juce::ModifierKeys(shift)})
    {
        setPlain("time", 6.0f);
        window::wheel(knob, centreOf(knob), window::wheelNotch, mods);
        EXPECT_EQ(plain("time"), 7.0f) << (mods.isShiftDown() ? "with Shift" : "plain");
        knob.finishWheelGesture();
    }
}

TEST_F(KnobGestures, DoubleClickCtrlClickAndAltClickResetAsOneGesture)
{
    auto& e = openWindow();
    auto& knob = e.getKnobSlider(lowCutKnob);
    const auto at = centreOf(knob);
    const struct
    {
        const char* what;
        std::function<void()> act;
    } resets[] = {
        {"double-click", [&] { window::doubleClick(knob, at); }},
        {"Ctrl+click",
         [&] {
             // commandModifier is Ctrl on Windows and Linux and the Command key on macOS.
             window::click(knob, at,
                           juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
         }},
        {"Alt+click",
         [&] {
             window::click(knob, at,
                           juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
         }},
    };
    for (const auto& r : resets)
    {
        // Well away from the default of 120 Hz, so each reset has a change to report to the host.
        setPlain("lowcut", 900.0f);
        HostLog host(param("lowcut"));
        r.act();
        EXPECT_NEAR(plain("lowcut"), 120.0f, 1e-3f) << r.what;
        EXPECT_TRUE(host.gestures(1)) << r.what << ": " << host.begins << " begins, " << host.ends << " ends";
        EXPECT_EQ(host.changesOutsideGestures, 0) << r.what;
        EXPECT_EQ(processor.editHistory.undoName(), "Reset Low Cut") << r.what;
    }
}

TEST_F(KnobGestures, AHostSwitchingSyncDuringADragOfTimeStillEndsTheGestureItBegan)
{
    auto& e = openWindow();
    auto& knob = e.getKnobSlider(timeKnob);
    // The log watches "time", the parameter the knob drives when the drag begins, because that is
    // the one whose gesture must be closed.
    HostLog host(param("time"));
    const auto from = centreOf(knob);
    window::press(knob, from);
    window::press(knob, from.translated(0.0f, -60.0f)); // held: a move
    ASSERT_EQ(host.begins, 1);

    setPlain("sync", 0);
    e.advanceAnimation(0.025f); // the tick binds TIME to milliseconds
    EXPECT_TRUE(host.gestures(1)) << "ended while its parameter still had the knob";
    // The button is still held, but the knob now belongs to "timems". Neither this move nor the
    // release may write to it, or begin or end another gesture on "time".
    window::press(knob, from.translated(0.0f, -120.0f));
    window::release(knob, from.translated(0.0f, -120.0f));
    EXPECT_FLOAT_EQ(plain("timems"), 300.0f) << "the rest of that drag moves nothing";
    EXPECT_TRUE(host.gestures(1));
}
