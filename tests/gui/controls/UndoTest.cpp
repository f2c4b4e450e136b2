// Undo and redo in the editor: every gesture and "Reset all parameters" is one step, Ctrl+Z and
// Ctrl+Shift+Z / Ctrl+Y and the logo menu walk the history, and the history is the instance's.
#include "ControlsFixture.h"

using namespace vesk::test;

namespace
{
constexpr int feedbackKnob = 2, mixKnob = 3;
constexpr auto command = juce::ModifierKeys::commandModifier;
constexpr auto shift = juce::ModifierKeys::shiftModifier;

juce::StringArray menuItems(juce::Component& editor)
{
    juce::StringArray items;
    if (auto* menu =
            findChild<juce::Component>(editor, [](juce::Component& c) { return c.getName() == "menu"; }))
        for (auto* child : menu->getChildren())
            if (auto* handler = child->getAccessibilityHandler())
                items.add(handler->getTitle());
    return items;
}
} // namespace

using Undo = ControlsFixture;

TEST_F(Undo, ADragATypedValueAndAResetUndoneThreeTimesAndRedoneOnce)
{
    auto& e = openWindow();
    auto& feedback = e.getKnobSlider(feedbackKnob);
    setPlain("drive", 25);

    window::drag(feedback, centreOf(feedback), centreOf(feedback).translated(0.0f, -50.0f));
    const float dragged = plain("feedback");
    EXPECT_NEAR(dragged, 60.0f, 1e-3f);

    auto& mixText = e.getValueReadout(mixKnob);
    window::doubleClick(mixText, centreOf(mixText));
    window::type(e, "55");
    window::key(e, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FLOAT_EQ(plain("mix"), 55.0f);

    // The reset, from the logo menu.
    window::click(e.getLogoButton(), {60.0f, 40.0f});
    auto* menu = findChild<juce::Component>(e, [](juce::Component& c) { return c.getName() == "menu"; });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuItems(e)[2], "Undo Change Mix");
    for (int i = 0; i < 3; ++i) // Settings..., Undo, then past the disabled Redo to the reset
        menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages();
    EXPECT_FLOAT_EQ(plain("feedback"), 40.0f);
    EXPECT_FLOAT_EQ(plain("mix"), 30.0f);
    EXPECT_FLOAT_EQ(plain("drive"), 0.0f);

    auto& history = processor.editHistory;
    EXPECT_EQ(history.undoName(), "Reset all parameters");
    window::key(e, juce::KeyPress('z', command, 0));
    EXPECT_FLOAT_EQ(plain("drive"), 25.0f) << "the reset undone, the host's value of before included";
    EXPECT_FLOAT_EQ(plain("mix"), 55.0f);
    EXPECT_FLOAT_EQ(plain("feedback"), dragged);
    window::key(e, juce::KeyPress('z', command, 0));
    EXPECT_FLOAT_EQ(plain("mix"), 30.0f) << "the typed value undone";
    window::key(e, juce::KeyPress('z', command, 0));
    EXPECT_FLOAT_EQ(plain("feedback"), 40.0f) << "the drag undone";
    EXPECT_FALSE(history.canUndo()) << "the host's change of DRIVE is no step";

    window::key(e, juce::KeyPress('z', command | shift, 0));
    EXPECT_FLOAT_EQ(plain("feedback"), dragged) << "the drag again";
    EXPECT_FLOAT_EQ(plain("mix"), 30.0f);
    EXPECT_EQ(history.redoName(), "Change Mix");
    window::key(e, juce::KeyPress('y', command, 0));
    EXPECT_FLOAT_EQ(plain("mix"), 55.0f) << "Ctrl+Y redoes too";
}

TEST_F(Undo, SwitchesAreStepsAndTheTimeKnobFollowsAnUndoneSync)
{
    auto& e = openWindow();
    auto& plaque = e.getPlaque();
    window::click(plaque, {40.0f, 16.0f}); // SYNC off
    EXPECT_FALSE(e.isTimeKnobInSyncMode());
    EXPECT_EQ(processor.editHistory.undoName(), "Turn Sync off");
    e.undo();
    EXPECT_EQ(plain("sync"), 1.0f);
    EXPECT_TRUE(e.isTimeKnobInSyncMode()) << "at once";
    e.redo();
    EXPECT_FALSE(e.isTimeKnobInSyncMode());
}

TEST_F(Undo, TheHistoryOutlivesTheEditorAndHostAutomationNeverEntersIt)
{
    {
        auto& e = openWindow();
        auto& knob = e.getKnobSlider(mixKnob);
        window::drag(knob, centreOf(knob), centreOf(knob).translated(0.0f, -25.0f));
    }
    editor.reset();
    setPlain("width", 40); // automation while the editor is closed
    auto& reopened = openWindow();
    EXPECT_EQ(processor.editHistory.undoName(), "Change Mix");
    window::click(reopened, {480.0f, 620.0f});
    window::key(reopened, juce::KeyPress('z', command, 0));
    EXPECT_FLOAT_EQ(plain("mix"), 30.0f);
    EXPECT_FLOAT_EQ(plain("width"), 40.0f);
    EXPECT_FALSE(processor.editHistory.canUndo());
}
