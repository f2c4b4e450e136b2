// The controls of VESK's own tempo and of the dry signal, through the window: DRY in the plaque,
// TAP under the echo display's information box (the tempo, or with SYNC off the free time), a
// tempo typed on the box's tempo line, and each of them one step in the history.
#include "ControlsFixture.h"
#include "FixedTempoPlayHead.h"

using namespace vesk::engine;
using namespace vesk::test;

namespace
{
constexpr auto command = juce::ModifierKeys::commandModifier;

juce::KeyPress key(int code)
{
    return juce::KeyPress(code, juce::ModifierKeys(), 0);
}

// Reads the open menu through its accessibility titles, in child order. The array is empty when no
// menu is open, and children without a handler are left out, so an index here need not match a
// count of Down keys.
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

class TempoAndDry : public ControlsFixture
{
protected:
    // The editor, its taps timed on a clock of the test's own.
    vesk::gui::DelayEditor& openWithTapClock()
    {
        auto& e = openWindow();
        // The lambda reads "now" at the time of each call, so changing the member is enough to
        // move the clock.
        e.setTapClock([this] { return now; });
        return e;
    }

    // A click on TAP at each of these moments (seconds).
    void tapAt(vesk::gui::DelayEditor& e, std::initializer_list<double> moments)
    {
        auto& tap = e.getTapControl();
        for (const double moment : moments)
        {
            // The clock is set before the click, because the tap takes its time while the click is
            // handled.
            now = moment;
            window::click(tap, centreOf(tap));
        }
    }

    // Advances the editor by one tick before reading, so the text reflects changes made since the
    // last one.
    juce::String tempoLine(vesk::gui::DelayEditor& e)
    {
        e.advanceAnimation(0.025f);
        return e.getEchoDisplay().getInfoBox().getTempoText();
    }

    void doubleClickTheTempoLine(vesk::gui::DelayEditor& e)
    {
        auto& box = e.getEchoDisplay().getInfoBox();
        // The area is given in the editor's coordinates and the click needs the box's own, hence
        // the conversion.
        const auto line = vesk::gui::EchoInfoBox::tempoLineArea().getCentre();
        window::doubleClick(box, box.getLocalPoint(&e, line));
    }

    // Seconds on the tap clock. Only the differences between taps matter for the tempo.
    double now = 0.0;
};

TEST_F(TempoAndDry, TheDrySwitchIsThePlaquesThirdSegmentAndOneStep)
{
    auto& e = openWindow();
    auto& plaque = e.getPlaque();
    ASSERT_EQ(plaque.items, juce::StringArray({"SYNC", "PING-PONG", "DRY"}));
    EXPECT_TRUE(plaque.isOn(2)) << "on by default";
    EXPECT_TRUE(plaque.getTooltip().contains("DRY:"));
    EXPECT_EQ(plaque.getSegment(2)->getTitle(), "Dry");

    HostLog host(param("dry"));
    // A point inside the third segment. The checks below make sure that its two neighbours kept
    // their values.
    window::click(plaque, {300.0f, 16.0f});
    EXPECT_EQ(plain("dry"), 0.0f);
    EXPECT_TRUE(host.gestures(1));
    EXPECT_EQ(processor.editHistory.undoName(), "Turn Dry off");
    EXPECT_EQ(plain("sync"), 1.0f);
    EXPECT_EQ(plain("pingpong"), 0.0f);

    // Its keys are a switch's: Delete back to the default, on.
    ASSERT_TRUE(plaque.getSegment(2)->hasKeyboardFocus(false));
    EXPECT_TRUE(window::key(e, key(juce::KeyPress::deleteKey)));
    EXPECT_EQ(plain("dry"), 1.0f);
    // The first undo takes back the Delete (off again), the second the click (on again). As the
    // value ends where it began, the empty history is what shows that both steps were used up.
    window::key(e, juce::KeyPress('z', command, 0));
    window::key(e, juce::KeyPress('z', command, 0));
    EXPECT_EQ(plain("dry"), 1.0f) << "both steps undone";
    EXPECT_FALSE(processor.editHistory.canUndo());
}

TEST_F(TempoAndDry, TapsSetTheOwnTempoOrWithSyncOffTheFreeTimeAndARunOfTapsIsOneStep)
{
    // Four taps at 120 BPM; after a pause, three at 80 BPM.
    auto& e = openWithTapClock();
    // Taps 0.5 s apart give 60 / 0.5 = 120 BPM. A dotted eighth is three quarters of a beat, so
    // the delay is 0.75 * 500 = 375 ms.
    tapAt(e, {0.0, 0.5, 1.0, 1.5});
    EXPECT_EQ(processor.ownTempo.get(), (OwnTempo::Choice{120.0f, OwnTempo::Source::tapped}));
    EXPECT_EQ(tempoLine(e), "1/8D   120 BPM  TAP");
    EXPECT_EQ(e.knobValueText(e.getKnob(0)), "1/8D   375 ms") << "the delay follows before audio runs";
    // The gap of 3.5 s starts a new run, so it does not enter the tempo: 60 / 0.75 = 80 BPM. The
    // new run is also a new step in the history.
    tapAt(e, {5.0, 5.75, 6.5});
    EXPECT_EQ(processor.ownTempo.get(), (OwnTempo::Choice{80.0f, OwnTempo::Source::tapped}));

    auto& history = processor.editHistory;
    EXPECT_EQ(history.undoName(), "Tap the tempo");
    history.undo();
    EXPECT_EQ(processor.ownTempo.get().bpm, 120.0f) << "the second run undone at once";
    // Before the first run no tempo was chosen, and undo must restore exactly that state rather
    // than a chosen tempo of 150.
    history.undo();
    EXPECT_FALSE(processor.ownTempo.isChosen());
    EXPECT_EQ(tempoLine(e), "1/8D   150 BPM") << "the fallback again";
    EXPECT_FALSE(history.canUndo());
    history.redo();
    EXPECT_EQ(processor.ownTempo.get().bpm, 120.0f);
}

TEST_F(TempoAndDry, WithSyncOffTapsSetTheFreeTimeOneHostGestureATap)
{
    setPlain("sync", 0);
    auto& e = openWithTapClock();
    HostLog host(param("timems"));
    // A tap sets the time to the beat itself: 0.4 s between taps is 400 ms. Four taps make three
    // intervals, so the host sees three gestures.
    tapAt(e, {20.0, 20.4, 20.8, 21.2});
    EXPECT_NEAR(plain("timems"), 400.0f, 1e-2f);
    EXPECT_TRUE(host.gestures(3)) << "the first tap gives no beat yet";
    EXPECT_FALSE(processor.ownTempo.isChosen());
    EXPECT_EQ(tempoLine(e), "FREE");
    EXPECT_EQ(processor.editHistory.undoName(), "Tap the delay time");
    // The host had three gestures, but the history joins the run into one step, so a single undo
    // goes back to the 300 ms of the start.
    processor.editHistory.undo();
    EXPECT_NEAR(plain("timems"), 300.0f, 1e-2f);
    EXPECT_FALSE(processor.editHistory.canUndo());
}

// Accepted texts may carry the unit with or without a space. 998.9 is still taken and 999 is not.
// Unlike a knob's value, a tempo out of range is refused and not limited.
TEST_F(TempoAndDry, ATempoTypedOnTheTempoLineIsVesksOwnAndOneOutOfRangeIsRefused)
{
    const struct
    {
        const char* text;
        std::optional<float> bpm; // nothing: refused
    } cases[] = {{"97.5", 97.5f},        {"120 BPM", 120.0f},     {"60bpm", 60.0f},     {"998.9", 998.9f},
                 {"1000", std::nullopt}, {"999", std::nullopt},   {"20", std::nullopt}, {"-90", std::nullopt},
                 {"fast", std::nullopt}, {"120 ms", std::nullopt}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Each case starts with no tempo chosen. The field then opens with the fallback of 150,
        // and a refused text can be told from an accepted one.
        processor.ownTempo.clear();
        auto& e = openWindow();
        doubleClickTheTempoLine(e);
        auto& entry = e.getValueEntry();
        ASSERT_TRUE(entry.isOpen());
        EXPECT_EQ(entry.getTextEditor().getText(), "150");
        window::key(e, key(juce::KeyPress::backspaceKey));
        window::type(e, c.text);
        window::key(e, key(juce::KeyPress::returnKey));
        EXPECT_EQ(entry.isRefused(), !c.bpm.has_value());
        if (c.bpm)
            EXPECT_EQ(processor.ownTempo.get(), (OwnTempo::Choice{*c.bpm, OwnTempo::Source::typed}));
        else
            EXPECT_FALSE(processor.ownTempo.isChosen()) << "a refused tempo changes nothing";
        // A refused text leaves the field open, so it is closed here before the next case opens it
        // again.
        entry.cancel();
    }

    // What the readout and the history then say.
    processor.ownTempo.clear();
    auto& e = openWindow();
    doubleClickTheTempoLine(e);
    // No Backspace is needed, since the field opens with its text selected and typing replaces it.
    window::type(e, "97.5");
    window::key(e, key(juce::KeyPress::returnKey));
    // The word at the end names the source of the tempo: SET for typed, TAP for tapped, HOST for
    // the host's, and none for the fallback.
    EXPECT_EQ(tempoLine(e), "1/8D   97.5 BPM  SET");
    EXPECT_EQ(processor.editHistory.undoName(), "Set the tempo to 97.5 BPM");
    processor.editHistory.undo();
    EXPECT_EQ(tempoLine(e), "1/8D   150 BPM");
}

TEST_F(TempoAndDry, WhereTheTempoLineShowsNoOwnTempoItsDoubleClickTypesTheDelayTime)
{
    // SYNC off: no tempo shown.
    setPlain("sync", 0);
    auto& e = openWindow();
    doubleClickTheTempoLine(e);
    EXPECT_EQ(e.getValueEntry().getTextEditor().getText(), "300 ms");
    e.getValueEntry().cancel();

    // A host's tempo in use: it wins, so typing one of VESK's own would change nothing heard.
    setPlain("sync", 1);
    vesk::tools::FixedTempoPlayHead head(133.0);
    processor.setPlayHead(&head);
    // The host's tempo is read while audio is processed, so one short silent block has to run
    // before the readout can show it.
    processor.prepareToPlay(48000.0, 64);
    juce::AudioBuffer<float> block(2, 64);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock(block, midi);
    // The play head is local to this test while the processor belongs to the fixture, so the
    // pointer is taken away before it can dangle. The tempo from the last block stays in use.
    processor.setPlayHead(nullptr);
    EXPECT_EQ(tempoLine(e), "1/8D   133 BPM  HOST");
    doubleClickTheTempoLine(e);
    // The note value and not "133" shows that the double-click went to the delay time.
    EXPECT_EQ(e.getValueEntry().getTextEditor().getText(), "1/8D");
    e.getValueEntry().cancel();
}

TEST_F(TempoAndDry, TapIsAButtonWithAMenuAndItsKeys)
{
    auto& e = openWithTapClock();
    auto& tap = e.getTapControl();
    auto* segment = tap.getSegment(0);
    ASSERT_NE(segment, nullptr);
    ASSERT_NE(segment->getAccessibilityHandler(), nullptr);
    EXPECT_EQ(segment->getAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);
    // TAP performs an action and holds no on/off state, so it must not be announced as a toggle.
    EXPECT_FALSE(segment->getAccessibilityHandler()->getCurrentState().isCheckable());

    window::click(tap, centreOf(tap), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(menuItems(e), juce::StringArray({"Tempo   150 BPM", "Type a tempo...", "Back to 150 BPM"}));
    EXPECT_FALSE(processor.ownTempo.isChosen()) << "the right button is no tap";
    // The menu has to be gone before the next one is opened, because both are looked up by the
    // same name. Pumping the messages lets the dismissal finish.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();

    // Return taps on the focused TAP; Delete goes back to the fallback tempo.
    segment->grabKeyboardFocus();
    // Keys go through the same tap clock as clicks: 0.6 s apart is 100 BPM.
    for (const double moment : {0.0, 0.6, 1.2})
    {
        now = moment;
        EXPECT_TRUE(window::key(e, key(juce::KeyPress::returnKey)));
    }
    EXPECT_EQ(processor.ownTempo.get(), (OwnTempo::Choice{100.0f, OwnTempo::Source::tapped}));
    EXPECT_TRUE(window::key(e, key(juce::KeyPress::deleteKey)));
    EXPECT_FALSE(processor.ownTempo.isChosen());
    EXPECT_EQ(processor.editHistory.undoName(), "Forget the tempo");

    // The menu's way back, and its typing.
    processor.editHistory.undo();
    ASSERT_TRUE(processor.ownTempo.isChosen());
    window::click(tap, centreOf(tap), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(menuItems(e)[0], "Tempo   100 BPM");
    auto* menu = findChild<juce::Component>(e, [](juce::Component& c) { return c.getName() == "menu"; });
    ASSERT_NE(menu, nullptr);
    // The row with the current tempo cannot be chosen, so the first Down lands on "Type a
    // tempo..." and the second on "Back to 150 BPM".
    menu->keyPressed(key(juce::KeyPress::downKey));
    menu->keyPressed(key(juce::KeyPress::downKey));
    menu->keyPressed(key(juce::KeyPress::returnKey));
    // The chosen entry takes effect through the message loop, so the result can be checked only
    // after pumping.
    pumpMessages();
    EXPECT_FALSE(processor.ownTempo.isChosen());
}
