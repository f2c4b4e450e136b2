// Undo and redo in the editor: every gesture and "Reset all parameters" is one step, Ctrl+Z and
// Ctrl+Shift+Z / Ctrl+Y and the logo menu walk the history, and the history is the instance's.
#include "ControlsFixture.h"

using namespace vesk::test;

namespace
{
constexpr int timeKnob = 0, feedbackKnob = 2, mixKnob = 3, lowCutKnob = 6;
constexpr auto command = juce::ModifierKeys::commandModifier;
constexpr auto shift = juce::ModifierKeys::shiftModifier;

// The titles of the open menu's rows in child order, or an empty array when no menu is open. Rows
// that the Down key skips are listed too.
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

namespace
{
// The figure the instance's saved state holds for a parameter.
float saved(juce::AudioProcessor& processor, const char* id)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    // getXmlFromBinary gives null for data it cannot read, which is why the result is tested
    // before it is used.
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    const auto* child = xml != nullptr ? xml->getChildByAttribute("id", id) : nullptr;
    // The fallback lies far outside the range of these parameters, so a missing entry fails the
    // comparison instead of passing for a value.
    return child != nullptr ? static_cast<float>(child->getDoubleAttribute("value")) : -1.0e9f;
}

// Takes the user's whole path: open the field, clear the selected value, type and confirm. The
// value thus goes through the same code as a real entry.
void typeInto(vesk::gui::DelayEditor& e, int knob, const char* text)
{
    auto& readout = e.getValueReadout(knob);
    window::doubleClick(readout, readout.getLocalBounds().getCentre().toFloat());
    window::key(e, juce::KeyPress(juce::KeyPress::backspaceKey));
    window::type(e, text);
    window::key(e, juce::KeyPress(juce::KeyPress::returnKey));
}

// Counts on there being something to undo and nothing to redo, because the Down key skips disabled
// rows. In another state of the history, three Downs would end on a different entry.
void resetAllFromTheMenu(vesk::gui::DelayEditor& e)
{
    window::click(e.getLogoButton(), {60.0f, 40.0f});
    auto* menu = findChild<juce::Component>(e, [](juce::Component& c) { return c.getName() == "menu"; });
    // A failed ASSERT in a helper leaves the helper and not the test that called it.
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 3; ++i) // Settings..., Undo, then past the disabled Redo to the reset
        menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages();
}
} // namespace

// Typed values, the knob's reset and "Reset all parameters", and what undo and redo give back,
// are saved as given (375 ms, not the 374.99997 the framework's round trip makes of it).
TEST_F(Undo, TypedValuesResetsAndWhatUndoAndRedoGiveBackAreSavedExactly)
{
    setPlain("sync", 0.0f);
    auto& e = openWindow();
    // Makes sure that 375 really is a value the normalised round trip alters. Otherwise the exact
    // comparisons below would prove nothing.
    ASSERT_NE(param("timems").convertFrom0to1(param("timems").convertTo0to1(375.0f)), 375.0f);

    typeInto(e, timeKnob, "375");
    typeInto(e, lowCutKnob, "333 Hz");
    EXPECT_EQ(saved(processor, "timems"), 375.0f);
    EXPECT_EQ(saved(processor, "lowcut"), 333.0f);

    // The two typed values are the steps to undo, and nothing has been undone yet, which is the
    // state the helper needs.
    resetAllFromTheMenu(e);
    EXPECT_EQ(saved(processor, "timems"), 300.0f);
    EXPECT_EQ(saved(processor, "lowcut"), 120.0f);
    EXPECT_EQ(saved(processor, "sync"), 1.0f);
    // One undo takes back the whole reset: both typed values and SYNC, which the reset had
    // switched on.
    e.undo();
    EXPECT_EQ(saved(processor, "timems"), 375.0f);
    EXPECT_EQ(saved(processor, "lowcut"), 333.0f);
    EXPECT_FALSE(e.isTimeKnobInSyncMode());

    auto& time = e.getKnobSlider(timeKnob);
    // Acting after an undo replaces the undone reset in the history. The steps are now the typed
    // time, the typed Low Cut and this reset of the knob.
    window::doubleClick(time, centreOf(time));
    EXPECT_EQ(saved(processor, "timems"), 300.0f) << "the knob's reset";
    // Steps come off in reverse order: first the knob's reset (375 again), then the typed Low Cut
    // (the default 120 again). The two redos below put them back in the order they were made.
    window::key(e, juce::KeyPress('z', command, 0));
    EXPECT_EQ(saved(processor, "timems"), 375.0f);
    window::key(e, juce::KeyPress('z', command, 0));
    EXPECT_EQ(saved(processor, "lowcut"), 120.0f) << "the typed Low Cut undone";
    window::key(e, juce::KeyPress('y', command, 0));
    EXPECT_EQ(saved(processor, "lowcut"), 333.0f);
    window::key(e, juce::KeyPress('y', command, 0));
    EXPECT_EQ(saved(processor, "timems"), 300.0f);
}

TEST_F(Undo, ADragATypedValueAndAResetUndoneThreeTimesAndRedoneOnce)
{
    auto& e = openWindow();
    auto& feedback = e.getKnobSlider(feedbackKnob);
    // Stands for a change made by the host: it takes effect but is no step of its own.
    setPlain("drive", 25);

    // 50 of the 250 units are a fifth of the travel, so FEEDBACK goes from 40 to 60. The result is
    // kept, as undo and redo must give back this very value.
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
    // The list includes a row ahead of "Settings..." that the keys pass over, so Undo has index 2
    // although the second Down reaches it.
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
    // The reset step remembers what each parameter held before it, whoever set it, so DRIVE
    // returns to 25 and not to its default.
    EXPECT_FLOAT_EQ(plain("drive"), 25.0f) << "the reset undone, the host's value of before included";
    EXPECT_FLOAT_EQ(plain("mix"), 55.0f);
    EXPECT_FLOAT_EQ(plain("feedback"), dragged);
    window::key(e, juce::KeyPress('z', command, 0));
    EXPECT_FLOAT_EQ(plain("mix"), 30.0f) << "the typed value undone";
    window::key(e, juce::KeyPress('z', command, 0));
    EXPECT_FLOAT_EQ(plain("feedback"), 40.0f) << "the drag undone";
    EXPECT_FALSE(history.canUndo()) << "the host's change of DRIVE is no step";

    // One redo brings back the oldest undone step alone. MIX stays at 30 and becomes the next one
    // to redo.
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
    // No tick is run between the click and this check, nor after the undo and redo below: the knob
    // has to change its mode with the switch itself.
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
        // The block keeps these references from outliving the editor, which is destroyed right
        // after it.
        auto& e = openWindow();
        auto& knob = e.getKnobSlider(mixKnob);
        window::drag(knob, centreOf(knob), centreOf(knob).translated(0.0f, -25.0f));
    }
    // Only the editor goes. The history belongs to the processor, so the step made by the drag is
    // still there for the next editor.
    editor.reset();
    setPlain("width", 40); // automation while the editor is closed
    auto& reopened = openWindow();
    EXPECT_EQ(processor.editHistory.undoName(), "Change Mix");
    window::click(reopened, {480.0f, 620.0f});
    window::key(reopened, juce::KeyPress('z', command, 0));
    // The drag of 25 units had raised MIX by a tenth of its travel, from 30 to 40. Undo takes that
    // back and leaves WIDTH as the automation set it, with no step remaining.
    EXPECT_FLOAT_EQ(plain("mix"), 30.0f);
    EXPECT_FLOAT_EQ(plain("width"), 40.0f);
    EXPECT_FALSE(processor.editHistory.canUndo());
}
