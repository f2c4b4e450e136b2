// What a screen reader is told: each knob a slider with its title, its value text with the unit
// and its range; each switch a toggle with its state; the logo a button; each panel its title.
#include "ControlsFixture.h"

using namespace vesk::test;

using Accessibility = ControlsFixture;

// Goes through the accessibility handlers as a screen reader would, first reading the knobs and
// then setting one.
TEST_F(Accessibility, KnobsAreSlidersWithTitlesValuesAndUnits)
{
    setPlain("feedback", 55);
    setPlain("highcut", 9000);
    auto& e = openWindow();
    const struct
    {
        // The knob's number in the editor. Feedback and High Cut show the values set above, the
        // others their defaults.
        int knob;
        const char* title;
        const char* value;
    } cases[] = {
        {0, "Time", "1/8D"},      {1, "Offset", "0.0 %"},     {2, "Feedback", "55.0 %"}, {3, "Mix", "30.0 %"},
        {6, "Low Cut", "120 Hz"}, {7, "High Cut", "9000 Hz"}, {9, "Width", "100 %"},
    };
    for (const auto& c : cases)
    {
        auto* handler = e.getKnobSlider(c.knob).getAccessibilityHandler();
        ASSERT_NE(handler, nullptr) << c.title;
        EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::slider) << c.title;
        EXPECT_EQ(handler->getTitle(), c.title);
        EXPECT_FALSE(handler->getHelp().isEmpty()) << c.title << ": the tooltip";
        auto* value = handler->getValueInterface();
        ASSERT_NE(value, nullptr) << c.title;
        EXPECT_EQ(value->getCurrentValueAsString(), c.value) << c.title;
    }

    // A screen reader sets a value as one gesture, from its number or its text.
    auto* value = e.getKnobSlider(2).getAccessibilityHandler()->getValueInterface();
    EXPECT_EQ(value->getRange().getMinimumValue(), 0.0);
    EXPECT_EQ(value->getRange().getMaximumValue(), 100.0);
    // Attached after the value was set up, so it counts only what the screen reader's calls cause.
    HostLog host(param("feedback"));
    value->setValue(70.0);
    EXPECT_FLOAT_EQ(plain("feedback"), 70.0f);
    value->setValueAsString("25 %");
    EXPECT_FLOAT_EQ(plain("feedback"), 25.0f);
    value->setValueAsString("a lot");
    EXPECT_FLOAT_EQ(plain("feedback"), 25.0f) << "not a value: nothing changes";
    // One gesture for 70 and one for "25 %"; the text that is not a value must not open a third.
    EXPECT_TRUE(host.gestures(2));

    // Knob 0 shows the note value while sync is on and the time in milliseconds while it is off.
    setPlain("sync", 0);
    // openWindow stopped the editor's ticking, so the test moves it on by hand; the knob's new
    // text is read after this step.
    e.advanceAnimation(0.025f);
    EXPECT_EQ(e.getKnobSlider(0).getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(),
              "300 ms");
}

TEST_F(Accessibility, SwitchesAreTogglesAndTheLogoAndPanelsHaveTitles)
{
    auto& e = openWindow();
    const struct
    {
        int segment;
        const char* title;
        // The state in a fresh processor: sync on, ping-pong off.
        bool on;
    } switches[] = {{0, "Sync", true}, {1, "Ping-Pong", false}};
    for (const auto& s : switches)
    {
        auto* handler = e.getPlaque().getSegment(s.segment)->getAccessibilityHandler();
        ASSERT_NE(handler, nullptr) << s.title;
        EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::toggleButton);
        EXPECT_EQ(handler->getTitle(), s.title);
        EXPECT_TRUE(handler->getCurrentState().isCheckable());
        EXPECT_EQ(handler->getCurrentState().isChecked(), s.on) << s.title;
    }
    auto* pingPong = e.getPlaque().getSegment(1)->getAccessibilityHandler();
    // The action has to reach the parameter as well as the drawn switch, so the value is checked
    // next and then the state the same handler reports.
    EXPECT_TRUE(pingPong->getActions().invoke(juce::AccessibilityActionType::toggle));
    EXPECT_EQ(plain("pingpong"), 1.0f);
    EXPECT_TRUE(pingPong->getCurrentState().isChecked());

    auto* logo = e.getLogoButton().getAccessibilityHandler();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getRole(), juce::AccessibilityRole::button);
    EXPECT_EQ(logo->getTitle(), "VESK menu");
    EXPECT_TRUE(logo->getActions().contains(juce::AccessibilityActionType::press));

    // The two panels are of different types; the casts give the list the one element type it
    // needs.
    for (auto* panel : {static_cast<juce::Component*>(&e.getSettingsPanel()),
                        static_cast<juce::Component*>(&e.getAboutPanel())})
    {
        // Each panel is visible only while its handler is asked, and is hidden again before the
        // next one.
        panel->setVisible(true);
        auto* handler = panel->getAccessibilityHandler();
        ASSERT_NE(handler, nullptr);
        EXPECT_FALSE(handler->getTitle().isEmpty());
        panel->setVisible(false);
    }
    // This title belongs to the component itself and is read here while the panel is hidden.
    EXPECT_EQ(e.getSettingsPanel().getTitle(), "SETTINGS");
}
