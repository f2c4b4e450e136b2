// Typed values, through the window: a double-click on a value text (or the echo display's delay
// readout) opens the field with the value selected; Return or a click elsewhere applies, Escape
// cancels, and text that is not a value changes nothing and says so.
#include "ControlsFixture.h"

using namespace vesk::test;

namespace
{
constexpr int timeKnob = 0, offsetKnob = 1, feedbackKnob = 2, mixKnob = 3, highCutKnob = 7;
} // namespace

class TypedValues : public ControlsFixture
{
protected:
    // The editor has one entry field for all its readouts, so the reference returned is the same
    // whichever knob is asked for.
    vesk::gui::ValueEntry& openEntry(vesk::gui::DelayEditor& e, int knob)
    {
        auto& readout = e.getValueReadout(knob);
        window::doubleClick(readout, centreOf(readout));
        return e.getValueEntry();
    }
};

// Each text goes in through the field and is compared as a plain value. For "time" that is an
// index into the twelve note values: 3 for 1/16 dotted, 6 for 1/8D, 7 for 1/4T. Units are
// converted before the range is applied: "0.3 s" becomes 300 ms, while "5 s" becomes 5000 and is
// limited to 2000. A unit of another kind, such as "55 ms" for FEEDBACK, is refused.
TEST_F(TypedValues, TextsTheHostsAcceptLeaveTheseValues)
{
    const struct
    {
        int knob;
        bool sync;
        const char* id;
        const char* text;
        float start;
        float expected; // the start value when the text is refused
        bool refused;
    } cases[] = {
        {feedbackKnob, true, "feedback", "55", 40, 55, false},
        {feedbackKnob, true, "feedback", "55 %", 40, 55, false},
        {feedbackKnob, true, "feedback", "55%", 40, 55, false},
        {mixKnob, true, "mix", "12.5", 30, 12.5f, false},
        {offsetKnob, true, "offset", "+12 %", 0, 12, false},
        {offsetKnob, true, "offset", "-12.5", 0, -12.5f, false},
        {timeKnob, false, "timems", "375", 300, 375, false},
        {timeKnob, false, "timems", "375 ms", 300, 375, false},
        {timeKnob, false, "timems", "0.3 s", 500, 300, false},
        {highCutKnob, true, "highcut", "7 kHz", 12000, 7000, false},
        {highCutKnob, true, "highcut", "12000 Hz", 7000, 12000, false},
        {highCutKnob, true, "highcut", "9.5k", 7000, 9500, false},
        {timeKnob, true, "time", "1/8D", 2, 6, false},
        {timeKnob, true, "time", "1/4T", 2, 7, false},
        {timeKnob, true, "time", "1/16 dotted", 6, 3, false},
        // Out of range: limited to it.
        {feedbackKnob, true, "feedback", "150", 40, 100, false},
        {offsetKnob, true, "offset", "-80 %", 0, -50, false},
        {timeKnob, false, "timems", "5 s", 300, 2000, false},
        {highCutKnob, true, "highcut", "20 Hz", 7000, 1000, false},
        // Not values of these parameters.
        {feedbackKnob, true, "feedback", "lots", 40, 40, true},
        {feedbackKnob, true, "feedback", "", 40, 40, true},
        {feedbackKnob, true, "feedback", "55 ms", 40, 40, true},
        {highCutKnob, true, "highcut", "nan", 7000, 7000, true},
        {timeKnob, true, "time", "375 ms", 6, 6, true},
        {timeKnob, true, "time", "1/5", 6, 6, true},
    };
    for (const auto& c : cases)
    {
        // The mode comes first, since it decides which parameter the TIME readout edits.
        setPlain("sync", c.sync ? 1.0f : 0.0f);
        setPlain(c.id, c.start);
        auto& e = openWindow();
        auto& entry = openEntry(e, c.knob);
        ASSERT_TRUE(entry.isOpen()) << c.text;
        EXPECT_TRUE(entry.getTextEditor().hasKeyboardFocus(false)) << c.text;

        // Created once the field is open, so the log covers just what typing and Return send.
        HostLog host(param(c.id));
        // Needed above all for the empty text: typing nothing would leave the old value selected
        // in the field, and Return would accept it instead of refusing.
        window::key(e, juce::KeyPress(juce::KeyPress::backspaceKey)); // the selected value goes
        window::type(e, c.text);
        window::key(e, juce::KeyPress(juce::KeyPress::returnKey));
        // The tolerance allows for the small rounding of a value that goes through the normalised
        // range, as with 375 ms.
        EXPECT_NEAR(plain(c.id), c.expected, 1e-2f) << c.id << " '" << c.text << "'";
        // A refused text keeps the field open, so that it can be corrected in place.
        EXPECT_EQ(entry.isOpen(), c.refused) << c.text;
        EXPECT_EQ(entry.isRefused(), c.refused) << c.text;
        // A value limited to its range is still one gesture. A refused one must not reach the host
        // at all.
        EXPECT_TRUE(host.gestures(c.refused ? 0 : 1)) << c.text;
        if (c.refused)
        {
            window::type(e, "x");
            EXPECT_FALSE(entry.isRefused()) << "the mark goes with the next key";
        }
    }
}

TEST_F(TypedValues, TheFieldOpensWithTheValueSelectedAndEscapeCancels)
{
    setPlain("feedback", 40);
    auto& e = openWindow();
    auto& entry = openEntry(e, feedbackKnob);
    auto& field = entry.getTextEditor();
    EXPECT_EQ(field.getText(), "40.0 %");
    EXPECT_EQ(field.getHighlightedText(), "40.0 %");
    EXPECT_TRUE(e.getValueReadout(feedbackKnob).getBounds().intersects(entry.getBounds()));

    // Typing replaces the selected text, so the field holds "90" when Escape throws it away.
    window::type(e, "90");
    window::key(e, juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(entry.isOpen());
    EXPECT_FLOAT_EQ(plain("feedback"), 40.0f);
    EXPECT_TRUE(e.getKnobSlider(feedbackKnob).hasKeyboardFocus(false)) << "the keys go on to the knob";

    // Return on the unchanged text changes nothing.
    openEntry(e, feedbackKnob);
    // The field holds the "40.0 %" it opened with. Applying it must not send the host a gesture or
    // add a step, and the empty history also shows that the cancelled 90 left none.
    HostLog host(param("feedback"));
    window::key(e, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FALSE(entry.isOpen());
    EXPECT_TRUE(host.gestures(0));
    EXPECT_FALSE(processor.editHistory.canUndo());
}

TEST_F(TypedValues, AClickElsewhereApplies)
{
    auto& e = openWindow();
    auto& entry = openEntry(e, mixKnob);
    window::type(e, "64");
    auto& other = e.getKnobSlider(feedbackKnob);
    // Clicking another control both closes the field and applies its text, with no Return in
    // between.
    window::click(other, centreOf(other));
    EXPECT_FALSE(entry.isOpen());
    EXPECT_FLOAT_EQ(plain("mix"), 64.0f);

    // Refused text, then a click elsewhere: closed, nothing changed.
    openEntry(e, mixKnob);
    window::type(e, "much");
    // Return comes first here, to bring the field into its refused state. The click that follows
    // must then drop the text instead of trying it again, and MIX keeps the 64 from above.
    window::key(e, juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(entry.isRefused());
    window::click(other, centreOf(other));
    EXPECT_FALSE(entry.isOpen());
    EXPECT_FLOAT_EQ(plain("mix"), 64.0f);
}

TEST_F(TypedValues, TheBigDelayReadoutTakesTheTimeInItsMode)
{
    auto& e = openWindow();
    auto& box = e.getEchoDisplay().getInfoBox();
    // The centre of the box belongs to the delay readout. The tempo line in the same box has an
    // area of its own and opens the field for the tempo.
    window::doubleClick(box, centreOf(box));
    auto& entry = e.getValueEntry();
    ASSERT_TRUE(entry.isOpen());
    EXPECT_EQ(entry.getTextEditor().getText(), "1/8D");
    window::type(e, "1/4");
    window::key(e, juce::KeyPress(juce::KeyPress::returnKey));
    // 1/4 is index 8 of the note values, two after the 1/8D the knob started on.
    EXPECT_EQ(plain("time"), 8.0f);

    setPlain("sync", 0);
    // The tick lets the editor take up the new mode. The double-click then has to offer the free
    // time in milliseconds.
    e.advanceAnimation(0.025f);
    window::doubleClick(box, centreOf(box));
    EXPECT_EQ(entry.getTextEditor().getText(), "300 ms");
    window::type(e, "0.5 s");
    window::key(e, juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_NEAR(plain("timems"), 500.0f, 1e-2f);
}
