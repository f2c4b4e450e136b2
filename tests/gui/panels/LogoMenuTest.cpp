// The logo menu and the panels it opens, driven by mouse and key events on the components.
#include "EditorFixture.h"
#include "UiDriver.h"

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// JUCE names the window of a popup menu "menu". The search covers the editor's children only, so
// it finds a menu that was opened inside the editor, and returns null once that menu has closed.
juce::Component* findMenu(juce::Component& editor)
{
    return findChild<juce::Component>(editor, [](juce::Component& c) { return c.getName() == "menu"; });
}

// Reads the items through their accessibility titles, as the item components are private to JUCE.
// A separator comes out as an empty string, which is why the expected list holds some.
juce::StringArray menuItems(juce::Component& menu)
{
    juce::StringArray items;
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler())
            items.add(handler->getTitle());
    return items;
}

// Logs the gestures of all parameters in the order they arrive, as "begin 4" and "end 4" with the
// parameter's index. Value changes are left out, so the log shows gestures alone.
struct ParameterEvents : juce::AudioProcessorParameter::Listener
{
    explicit ParameterEvents(juce::AudioProcessor& p) : processor(p)
    {
        for (auto* param : processor.getParameters())
            param->addListener(this);
    }
    ~ParameterEvents() override
    {
        // The parameters keep plain pointers to their listeners, so this must unregister before it
        // goes, and must go before the processor does.
        for (auto* param : processor.getParameters())
            param->removeListener(this);
    }
    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int index, bool starting) override
    {
        log.add((starting ? "begin " : "end ") + juce::String(index));
    }
    juce::AudioProcessor& processor;
    juce::StringArray log;
};

class LogoMenu : public EditorFixture
{
protected:
    // Presses the logo, then chooses the menu item `steps` down with the keyboard (0: dismiss).
    void choose(DelayEditor& e, int steps)
    {
        // The mouse goes down without coming up again: the press alone opens the menu.
        e.getLogoButton().mouseDown(syntheticMouseEvent(e.getLogoButton(), {60, 40}));
        auto* menu = findMenu(e);
        ASSERT_NE(menu, nullptr) << "the menu opens inside the editor";
        // The first down key selects the first item, and the selection skips separators and
        // disabled items. With nothing to undo or redo, 1 is Settings, 2 Reset, 3 High-quality
        // saturation and 4 About; an enabled Undo would shift all but the first.
        for (int i = 0; i < steps; ++i)
            menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
        menu->keyPressed(juce::KeyPress(steps > 0 ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
        // The menu's result and its closing arrive as messages, so callers see the effect of the
        // choice only after this.
        pumpMessages();
        EXPECT_EQ(findMenu(e), nullptr) << "the menu has closed";
    }
};
} // namespace

TEST_F(LogoMenu, OpensUnderTheLogoWithItsItemsInOrder)
{
    auto& e = openOnScreen();
    // The right button opens the same menu as the left one used by choose().
    e.getLogoButton().mouseDown(
        syntheticMouseEvent(e.getLogoButton(), {60, 40}, juce::ModifierKeys::rightButtonModifier));
    auto* menu = findMenu(e);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParentComponent(), &e) << "a child of the editor, not a desktop window";
    EXPECT_EQ(&menu->getLookAndFeel(), &e.getLookAndFeel()) << "drawn in the panel look";
    EXPECT_EQ(menuItems(*menu), juce::StringArray({"Settings...", "", "Undo", "Redo", "Reset all parameters",
                                                   "", "High-quality saturation", "", "About VESK..."}))
        << "nothing to undo or redo yet";
    EXPECT_GE(menu->getY(), 92) << "below the logo";
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();
}

TEST_F(LogoMenu, DismissingChangesNothing)
{
    // A value away from the default, so a dismissal that ran the reset would show.
    setPlain("feedback", 77);
    auto& e = openOnScreen();
    choose(e, 0);
    EXPECT_FALSE(e.getSettingsPanel().isVisible());
    EXPECT_FALSE(e.getAboutPanel().isVisible());
    EXPECT_FLOAT_EQ(plain("feedback"), 77.0f);
}

TEST_F(LogoMenu, SettingsShowsTheSettingsPanelRefreshedFromTheProcessor)
{
    auto& e = openOnScreen();
    // Set after the editor was opened: the panel shows these only if it reads the settings again
    // when it is shown.
    processor.machineSettings.uiScale = 1.5f; // changed since the editor was made
    processor.machineSettings.showTooltips = false;
    choose(e, 1);
    auto& panel = e.getSettingsPanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(e.getAboutPanel().isVisible());
    EXPECT_EQ(panel.getBounds(), e.getLocalBounds());
    // The size box's ids are percentages: a scale of 1.5 is 150.
    EXPECT_EQ(panel.getWindowSizeBox().getSelectedId(), 150);
    EXPECT_FALSE(panel.getTooltipsToggle().getToggleState());
    // Where no component has the focus at all, as when the window was not given it, there is
    // nothing to compare and the check passes.
    EXPECT_TRUE(panel.hasKeyboardFocus(true) || juce::Component::getCurrentlyFocusedComponent() == nullptr);

    panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(LogoMenu, HighQualitySaturationSwitchesTheInstancesChoiceAndShowsItTicked)
{
    auto& e = openOnScreen();
    // Opens the menu only to read the tick, then dismisses it, so asking does not switch anything.
    auto ticked = [&]
    {
        e.getLogoButton().mouseDown(syntheticMouseEvent(e.getLogoButton(), {60, 40}));
        auto* menu = findMenu(e);
        bool result = false;
        for (auto* child : menu->getChildren())
            if (auto* handler = child->getAccessibilityHandler())
                if (handler->getTitle() == "High-quality saturation")
                    result = handler->getCurrentState().isChecked();
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages();
        return result;
    };
    EXPECT_FALSE(ticked()) << "off by default";
    choose(e, 3);
    EXPECT_TRUE(processor.isHighQualitySaturation());
    EXPECT_TRUE(ticked());
    choose(e, 3);
    EXPECT_FALSE(processor.isHighQualitySaturation());
    // The choice is kept outside the parameters, so a host sees no automation from switching it.
    for (auto* p : processor.getParameters())
        EXPECT_FLOAT_EQ(p->getValue(), p->getDefaultValue()) << "no parameter moved: " << p->getName(20);
}

TEST_F(LogoMenu, AboutShowsOnlyTheAboutPanel)
{
    auto& e = openOnScreen();
    choose(e, 4);
    EXPECT_TRUE(e.getAboutPanel().isVisible());
    EXPECT_FALSE(e.getSettingsPanel().isVisible());
    click(e.getAboutPanel(), {5, 5}); // the darkened margin
    EXPECT_FALSE(e.getAboutPanel().isVisible());
}

TEST_F(LogoMenu, ResetReturnsEverySoundParameterWithOneGestureEachAndLeavesTheDrySignalAsItIs)
{
    // Moves parameters off their defaults before the reset, with sync off so that the time knob
    // starts in its other mode, and dry at 0.
    const std::pair<const char*, float> changed[] = {
        {"sync", 0}, {"time", 2},     {"timems", 900}, {"offset", 20},    {"feedback", 90},
        {"mix", 70}, {"pingpong", 1}, {"lowcut", 400}, {"highcut", 3000}, {"drive", 50},
        {"mod", 40}, {"duck", 30},    {"width", 10},   {"dry", 0}};
    for (const auto& [id, v] : changed)
        setPlain(id, v);
    auto& e = openOnScreen();
    EXPECT_FALSE(e.isTimeKnobInSyncMode());

    // Registered after the setup above, so the log holds the gestures of the reset alone.
    ParameterEvents events(processor);
    choose(e, 2);

    // On a send the dry signal stays off: a reset must not bring the input back into the return.
    juce::StringArray expected;
    // The table's row numbers serve as the host's parameter indices, so the expected log is one
    // begin and end pair per row, in table order. Rows outside the presets, such as dry, must not
    // get a gesture at all.
    for (int i = 0; i < static_cast<int>(numParameters); ++i)
        if (parameterTable()[static_cast<size_t>(i)].inPresets)
            expected.addArray({"begin " + juce::String(i), "end " + juce::String(i)});
    EXPECT_EQ(events.log, expected);
    for (auto* p : processor.getParameters())
        if (p != processor.parameters.getParameter(ParameterIds::dry))
        {
            EXPECT_FLOAT_EQ(p->getValue(), p->getDefaultValue()) << p->getName(20);
        }
    EXPECT_EQ(processor.parameters.getParameter(ParameterIds::dry)->getValue(), 0.0f);
    EXPECT_TRUE(e.isTimeKnobInSyncMode());
    // Only the part before the first space is compared, the note value of the synced time.
    EXPECT_EQ(e.knobValueText(e.getKnob(0)).upToFirstOccurrenceOf(" ", false, false), "1/8D");

    // The state holds the defaults as the table gives them (300 ms, not what the framework's
    // normalised range gives back), and the dry signal still off.
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    // EXPECT_EQ compares the doubles exactly, so a default that went through the normalised range
    // and came back slightly off would fail here.
    for (const auto& row : parameterTable())
        EXPECT_EQ(xml->getChildByAttribute("id", row.id)->getDoubleAttribute("value"),
                  row.inPresets ? static_cast<double>(row.defaultValue) : 0.0)
            << row.id;
}
