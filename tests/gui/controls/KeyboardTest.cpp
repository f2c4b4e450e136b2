// The keyboard, through the window: knobs and switches take the focus on a click and with Tab in
// reading order, the keys of a focused control, and Escape giving the focus away.
#include "ControlsFixture.h"

using namespace vesk::test;

namespace
{
// Positions for getKnobSlider, which follow neither the Tab order nor the parameter list.
constexpr int timeKnob = 0, feedbackKnob = 2, lowCutKnob = 6;
constexpr auto shift = juce::ModifierKeys::shiftModifier;

// Builds a key press without a text character, which suits the named keys used here; the space and
// letter presses further down are built with theirs.
juce::KeyPress key(int code, juce::ModifierKeys mods = {})
{
    return juce::KeyPress(code, mods, 0);
}
} // namespace

using Keyboard = ControlsFixture;

// Each row starts from a fixed value, sends one key through the window and expects one complete
// gesture.
TEST_F(Keyboard, AFocusedKnobTakesTheKeysOneGestureEach)
{
    const struct
    {
        const char* what;
        int knob;
        const char* id;
        float start;
        juce::KeyPress key;
        // In the parameter's own unit. Feedback moves by 1, by 0.1 with Shift and by 10 with the
        // Page keys, and stops at its ends: 95 and Page Up give 100, not 105. Delete and Backspace
        // return to the default. TIME counts note values, so Page Up goes from 0 to 10 and End to
        // the last one, 11.
        float expected;
    } cases[] = {
        {"Up", feedbackKnob, "feedback", 40, key(juce::KeyPress::upKey), 41},
        {"Right", feedbackKnob, "feedback", 40, key(juce::KeyPress::rightKey), 41},
        {"Down", feedbackKnob, "feedback", 40, key(juce::KeyPress::downKey), 39},
        {"Left", feedbackKnob, "feedback", 40, key(juce::KeyPress::leftKey), 39},
        {"Shift+Up", feedbackKnob, "feedback", 40, key(juce::KeyPress::upKey, shift), 40.1f},
        {"Shift+Down", feedbackKnob, "feedback", 40, key(juce::KeyPress::downKey, shift), 39.9f},
        {"Page Up", feedbackKnob, "feedback", 40, key(juce::KeyPress::pageUpKey), 50},
        {"Page Down", feedbackKnob, "feedback", 40, key(juce::KeyPress::pageDownKey), 30},
        {"Page Up near the end", feedbackKnob, "feedback", 95, key(juce::KeyPress::pageUpKey), 100},
        {"Home", feedbackKnob, "feedback", 40, key(juce::KeyPress::homeKey), 0},
        {"End", feedbackKnob, "feedback", 40, key(juce::KeyPress::endKey), 100},
        {"Delete", feedbackKnob, "feedback", 75, key(juce::KeyPress::deleteKey), 40},
        {"Backspace", feedbackKnob, "feedback", 75, key(juce::KeyPress::backspaceKey), 40},
        // 1 % of a skewed knob's travel: from its middle, 200 Hz, to 0.51 of it.
        {"Up on LOW CUT", lowCutKnob, "lowcut", 200, key(juce::KeyPress::upKey), 212.76f},
        // A step of TIME in sync is one note value.
        {"Up on TIME", timeKnob, "time", 6, key(juce::KeyPress::upKey), 7},
        {"Shift+Up on TIME", timeKnob, "time", 6, key(juce::KeyPress::upKey, shift), 7},
        {"Down on TIME", timeKnob, "time", 6, key(juce::KeyPress::downKey), 5},
        {"Page Up on TIME", timeKnob, "time", 0, key(juce::KeyPress::pageUpKey), 10},
        {"End on TIME", timeKnob, "time", 6, key(juce::KeyPress::endKey), 11},
        {"Delete on TIME", timeKnob, "time", 2, key(juce::KeyPress::deleteKey), 6},
    };
    auto& e = openWindow();
    for (const auto& c : cases)
    {
        auto& knob = e.getKnobSlider(c.knob);
        // The click comes before the start value is set and the log attached, so nothing it causes
        // can count towards the key.
        window::click(knob, centreOf(knob));
        ASSERT_TRUE(knob.hasKeyboardFocus(false)) << c.what << ": a click gives the focus";
        // Needed for each row, since the one before left its own result in the same parameter.
        setPlain(c.id, c.start);
        HostLog host(param(c.id));
        EXPECT_TRUE(window::key(e, c.key)) << c.what;
        // 0.02 is well below the finest step, 0.1, so a key without effect still fails: 40 is not
        // taken for 40.1.
        EXPECT_NEAR(plain(c.id), c.expected, 0.02f) << c.what;
        EXPECT_TRUE(host.gestures(1)) << c.what;
        // Every value change must fall between the begin and the end of the gesture.
        EXPECT_EQ(host.changesOutsideGestures, 0) << c.what;
    }
}

TEST_F(Keyboard, AFocusedSwitchTakesTheKeysToo)
{
    const struct
    {
        const char* what;
        juce::KeyPress key;
        // Start and expected value differ in each row, so a key that does nothing is noticed.
        bool start, expected;
    } cases[] = {
        {"Return toggles", key(juce::KeyPress::returnKey), false, true},
        {"Return toggles back", key(juce::KeyPress::returnKey), true, false},
        {"Up turns on", key(juce::KeyPress::upKey), false, true},
        {"Down turns off", key(juce::KeyPress::downKey), true, false},
        {"End turns on", key(juce::KeyPress::endKey), false, true},
        {"Home turns off", key(juce::KeyPress::homeKey), true, false},
        {"Delete: the default, off", key(juce::KeyPress::deleteKey), true, false},
    };
    auto& e = openWindow();
    auto& plaque = e.getPlaque();
    for (const auto& c : cases)
    {
        window::click(plaque, {180.0f, 16.0f}); // PING-PONG
        ASSERT_TRUE(plaque.getSegment(1)->hasKeyboardFocus(false)) << c.what;
        // Set after the click, which may itself have toggled the switch, so that each row begins
        // from its own state.
        setPlain("pingpong", c.start ? 1.0f : 0.0f);
        HostLog host(param("pingpong"));
        EXPECT_TRUE(window::key(e, c.key)) << c.what;
        EXPECT_EQ(plain("pingpong"), c.expected ? 1.0f : 0.0f) << c.what;
        // The log was attached after the click and the start value, so the one gesture is the
        // key's.
        EXPECT_TRUE(host.gestures(1)) << c.what;
    }
    window::key(e, key(juce::KeyPress::upKey));
    EXPECT_EQ(plain("sync"), 1.0f) << "the other switch is left alone";
}

// Compares the focused components themselves, first forwards past the end of the list and then
// backwards from where that walk stopped.
TEST_F(Keyboard, TabGoesThroughTheControlsInReadingOrderAndBack)
{
    auto& e = openWindow();
    // The logo, the preset, A, B and COPY, SYNC, PING-PONG and DRY, TAP under the information
    // box, then the knobs.
    std::vector<juce::Component*> expected{&e.getLogoButton(),
                                           &e.getPresetBar(),
                                           e.getSlotSwitch().getSegment(0),
                                           e.getSlotSwitch().getSegment(1),
                                           &e.getCopyButton(),
                                           e.getPlaque().getSegment(0),
                                           e.getPlaque().getSegment(1),
                                           e.getPlaque().getSegment(2),
                                           e.getTapControl().getSegment(0)};
    // The numbers are the knobs' positions in the editor; the order they are listed in is the
    // reading order, row by row.
    for (const int knob : {1, 4, 5, 0, 2, 3, 6, 7, 8, 9}) // OFFSET DRIVE MOD, TIME FEEDBACK MIX, the filters
        expected.push_back(&e.getKnobSlider(knob));

    // The click gives the focus to the editor itself, so that the first Tab goes to the logo.
    window::click(e, {480.0f, 620.0f}); // the editor's own ground
    ASSERT_TRUE(e.hasKeyboardFocus(false));
    std::vector<juce::Component*> forwards, backwards;
    // One step more than there are controls: with 9 controls and 10 knobs, the 20th Tab must be
    // back at the logo.
    for (size_t i = 0; i <= expected.size(); ++i)
    {
        window::key(e, key(juce::KeyPress::tabKey));
        forwards.push_back(juce::Component::getCurrentlyFocusedComponent());
    }
    // The expected walk is the list with its first entry once more at the end.
    auto wrapped = expected;
    wrapped.push_back(expected.front());
    EXPECT_EQ(forwards, wrapped) << "and round to the start";

    // The focus is on the logo now, so the first Shift+Tab wraps to the last knob, and the 19th
    // ends at the logo again.
    for (size_t i = 0; i < expected.size(); ++i)
    {
        window::key(e, key(juce::KeyPress::tabKey, shift));
        backwards.push_back(juce::Component::getCurrentlyFocusedComponent());
    }
    // The same list from its end to its start, which matches a walk that begins by wrapping
    // backwards.
    std::vector<juce::Component*> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(backwards, reversed);
}

TEST_F(Keyboard, EscapeGivesTheFocusAwayAndUnusedKeysAreNotTaken)
{
    auto& e = openWindow();
    auto& knob = e.getKnobSlider(feedbackKnob);
    window::click(knob, centreOf(knob));
    ASSERT_TRUE(knob.hasKeyboardFocus(false));

    // The space bar and letters are not the knob's: without a host window around the editor
    // nobody takes them.
    EXPECT_FALSE(window::key(e, juce::KeyPress(' ', {}, ' ')));
    // The result says whether anyone took the key. False is what lets a surrounding host window
    // use the key for itself.
    EXPECT_FALSE(window::key(e, juce::KeyPress('r', {}, 'r')));
    EXPECT_FLOAT_EQ(plain("feedback"), 40.0f);

    // Escape is taken, unlike the keys above, and afterwards no component at all has the focus,
    // not even the editor.
    EXPECT_TRUE(window::key(e, key(juce::KeyPress::escapeKey)));
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
    EXPECT_TRUE(knob.hasKeyboardFocus(false) == false);
}

// Takes three pictures of the same knob, before, during and after it has the focus, and compares
// them by area.
TEST_F(Keyboard, TheFocusedKnobCarriesTheFocusMarkAndNothingElseChanges)
{
    auto& e = openWindow();
    auto& knob = e.getKnobSlider(feedbackKnob);
    // Draws the knob alone at scale 1, so a pixel in the picture has the same coordinates as in
    // the knob's local bounds.
    auto picture = [&] { return knob.createComponentSnapshot(knob.getLocalBounds(), true, 1.0f); };
    const auto rest = picture();
    window::key(e, key(juce::KeyPress::tabKey)); // to the editor's first control, not this knob
    knob.grabKeyboardFocus();
    const auto focused = picture();
    // Moves the focus to another control, so the third picture shows the knob without it again.
    e.getLogoButton().grabKeyboardFocus();
    const auto after = picture();

    // The marks sit in the corners, where the knob draws nothing.
    const auto corner = juce::Rectangle<int>(0, 0, knob.getWidth() / 5, knob.getHeight() / 5);
    // A quarter of the width comes off each side. For a knob 100 wide and high this is 25 to 75,
    // clear of the corner area, 0 to 20.
    const auto centre = knob.getLocalBounds().reduced(knob.getWidth() / 4);
    // Counts the pixels that differ within the area; both pictures must cover it.
    auto differs = [](const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return count;
    };
    // More than ten pixels, so that a stray difference does not pass for the mark. Only the top
    // left corner is looked at.
    EXPECT_GT(differs(rest, focused, corner), 10);
    EXPECT_EQ(differs(rest, focused, centre), 0);
    // Compared over the whole knob, so any trace the focus left behind would show.
    EXPECT_EQ(differs(rest, after, knob.getLocalBounds()), 0) << "gone with the focus";
}
