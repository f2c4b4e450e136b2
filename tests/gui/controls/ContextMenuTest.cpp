// The right button on a knob or a switch: a menu in the editor's look with the value, typing a
// value, the reset, and below a separator the items the host offers for that parameter.
#include "ControlsFixture.h"

using namespace vesk::test;

namespace
{
constexpr int feedbackKnob = 2;
constexpr auto rightButton = juce::ModifierKeys::rightButtonModifier;

// A host that offers two items of its own for every parameter and notes what it was asked.
struct RecordingHost : juce::AudioProcessorEditorHostContext
{
    // Stands for the menu a host hands out for one parameter. It refers to the RecordingHost,
    // which must outlive it.
    struct Menu : juce::HostProvidedContextMenu
    {
        explicit Menu(const RecordingHost& h) : host(h) {}
        juce::PopupMenu getEquivalentPopupMenu() const override
        {
            juce::PopupMenu menu;
            // The action holds the address of the host and not of this Menu, so it still works if
            // the Menu is gone by the time the item is chosen.
            menu.addItem("Show automation", [h = &host] { h->chosen.add("Show automation"); });
            menu.addItem("MIDI learn", [h = &host] { h->chosen.add("MIDI learn"); });
            return menu;
        }
        // Does nothing, as the tests look at the host's items inside the editor's own menu.
        void showNativeMenu(juce::Point<int>) const override {}
        const RecordingHost& host;
    };

    std::unique_ptr<juce::HostProvidedContextMenu>
    getContextMenuForParameter(const juce::AudioProcessorParameter* parameter) const override
    {
        // Notes the parameter's name in the order of the calls, or "none" when the editor passes
        // no parameter.
        asked.add(parameter != nullptr ? parameter->getName(64) : juce::String("none"));
        return std::make_unique<Menu>(*this);
    }

    // Mutable because the framework's functions that fill them are const.
    mutable juce::StringArray asked, chosen;
};

// Finds the open menu by its component name among the editor's children; null when none is open.
juce::Component* openMenu(juce::Component& editor)
{
    return findChild<juce::Component>(editor, [](juce::Component& c) { return c.getName() == "menu"; });
}

// The titles in the order of the child components. A separator gives an empty string, which the
// expected lists contain too; a child without a handler is left out.
juce::StringArray itemsOf(juce::Component& menu)
{
    juce::StringArray items;
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler())
            items.add(handler->getTitle());
    return items;
}

// Presses Down the given number of times and then Return. Only items that can be chosen count: the
// line with the value, the separator and disabled items are skipped. With feedback at 70, one
// press reaches typing and two the reset. The messages are pumped afterwards so that the chosen
// action has run before the caller checks.
void choose(juce::Component& menu, int downs)
{
    for (int i = 0; i < downs; ++i)
        menu.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages();
}
} // namespace

class ContextMenu : public ControlsFixture
{
protected:
    RecordingHost host;
};

TEST_F(ContextMenu, AKnobsMenuHasItsValueTypingTheResetAndTheHostsItems)
{
    setPlain("feedback", 70);
    auto& e = openWindow();
    e.setHostContext(&host);
    auto& knob = e.getKnobSlider(feedbackKnob);
    // Attached after feedback was set to 70, so that change is not counted.
    HostLog log(param("feedback"));
    window::click(knob, centreOf(knob), rightButton);

    auto* menu = openMenu(e);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParentComponent(), &e) << "inside the editor";
    EXPECT_EQ(&menu->getLookAndFeel(), &e.getLookAndFeel()) << "in the editor's look";
    EXPECT_EQ(itemsOf(*menu),
              juce::StringArray({"Feedback   70.0 %", "Type a value...", "Reset to default (40.0 %)", "",
                                 "Show automation", "MIDI learn"}));
    EXPECT_EQ(host.asked, juce::StringArray({"Feedback"})) << "the host was asked for this parameter";
    EXPECT_FLOAT_EQ(plain("feedback"), 70.0f) << "the right button changes nothing";
    EXPECT_TRUE(log.gestures(0));

    choose(*menu, 2); // the reset
    EXPECT_FLOAT_EQ(plain("feedback"), 40.0f);
    // Still the same log: none after opening the menu, one after the reset.
    EXPECT_TRUE(log.gestures(1));

    window::click(knob, centreOf(knob), rightButton);
    choose(*openMenu(e), 1); // type a value
    // The field opens some time after the choice, so the test waits for it.
    EXPECT_TRUE(pumpUntil([&] { return e.getValueEntry().isOpen(); }));
    EXPECT_TRUE(e.getValueEntry().getTextEditor().hasKeyboardFocus(false));
    // Escape leaves feedback at 40, the default, which the next step relies on.
    window::key(e, juce::KeyPress(juce::KeyPress::escapeKey));

    window::click(knob, centreOf(knob), rightButton);
    // The same two presses chose the reset at 70. At 40 the reset is disabled, so the second press
    // lands on "Show automation".
    choose(*openMenu(e), 2); // past the reset, disabled at the default, to the host's first item
    EXPECT_EQ(host.chosen, juce::StringArray({"Show automation"}));
}

TEST_F(ContextMenu, ASwitchsMenuHasNoTypingAndTheTimeKnobAsksForTheParameterItShows)
{
    auto& e = openWindow();
    e.setHostContext(&host);
    // This point lies on SYNC, the first segment of the plaque.
    window::click(e.getPlaque(), {40.0f, 16.0f}, rightButton);
    auto* menu = openMenu(e);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(itemsOf(*menu),
              juce::StringArray({"Sync   On", "Reset to default (On)", "", "Show automation", "MIDI learn"}));
    EXPECT_EQ(plain("sync"), 1.0f) << "not toggled";
    // The menu is closed without a choice, so sync stays on for the TIME knob below.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();

    auto& time = e.getKnobSlider(0);
    window::click(time, centreOf(time), rightButton);
    juce::PopupMenu::dismissAllActiveMenus();
    setPlain("sync", 0);
    // Lets the knob take up the change of sync before its menu is opened again.
    e.advanceAnimation(0.025f);
    window::click(time, centreOf(time), rightButton);
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();
    // One request per menu opened, in order: the switch, then TIME with sync on, then TIME with
    // sync off.
    EXPECT_EQ(host.asked, juce::StringArray({"Sync", "Time (sync)", "Time (ms)"}));
}

TEST_F(ContextMenu, WithoutAHostOnlyVesksOwnItemsShow)
{
    auto& e = openWindow(); // as in the standalone program: no host context
    auto& knob = e.getKnobSlider(feedbackKnob);
    window::click(knob, centreOf(knob), rightButton);
    auto* menu = openMenu(e);
    ASSERT_NE(menu, nullptr);
    // Without host items the separator is missing as well.
    EXPECT_EQ(itemsOf(*menu),
              juce::StringArray({"Feedback   40.0 %", "Type a value...", "Reset to default (40.0 %)"}));
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();
}
