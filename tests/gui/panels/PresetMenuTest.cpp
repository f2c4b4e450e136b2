// The preset bar, its menu and the questions it asks, and the A/B compare, driven through the
// editor's components with the user's presets in the test's own data folder.
#include "EditorFixture.h"
#include "UiDriver.h"
#include "engine/PresetFile.h"
#include "settings/PresetFolder.h"

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::test;
using vesk::settings::PresetFolder;

namespace
{
// JUCE names a popup menu's window "menu"; null means that none is open inside the editor.
juce::Component* findMenu(juce::Component& editor)
{
    return findChild<juce::Component>(editor, [](juce::Component& c) { return c.getName() == "menu"; });
}

// The item of that text anywhere in the menu (sub-menus too), and whether it is enabled.
std::optional<std::pair<int, bool>> findItem(const juce::PopupMenu& menu, const juce::String& text)
{
    // The second argument makes the iterator enter sub-menus, so an item is found at any depth.
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        const auto& item = it.getItem();
        // An entry that opens a sub-menu has no action to choose, so a folder or category of the
        // same name is passed over. With duplicates the first item in menu order wins.
        if (item.text == text && item.subMenu == nullptr)
            return std::pair{item.itemID, item.isEnabled};
    }
    return std::nullopt;
}

// The entries of this one level in order, sub-menus by their name only; separators and headings
// are left out, since they cannot be chosen.
juce::StringArray topLevel(const juce::PopupMenu& menu)
{
    juce::StringArray names;
    for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();)
        if (!it.getItem().isSeparator && !it.getItem().isSectionHeader)
            names.add(it.getItem().text);
    return names;
}

// Works on the presets directory itself as well as through the editor: tests put files there,
// drive the editor, and then look at what it left on disk.
class PresetMenu : public EditorFixture
{
protected:
    // Cleared before as well as after, so files left by a run that was cut short cannot change
    // what the menu and the stepping find.
    PresetMenu() { folder.getRoot().deleteRecursively(); }
    ~PresetMenu() override { folder.getRoot().deleteRecursively(); }

    // Chooses by text without opening a window: it builds the menu afresh, so the item's id
    // belongs to the files as they are now, and hands that id to the editor as the menu's result
    // would be. A missing or disabled item ends only this helper; the test itself goes on.
    void choose(DelayEditor& e, const juce::String& text)
    {
        const auto item = findItem(e.buildPresetMenu(), text);
        ASSERT_TRUE(item.has_value()) << text;
        ASSERT_TRUE(item->second) << text << " is disabled";
        e.handlePresetMenuResult(item->first);
    }

    // Writes a readable preset at a path relative to the presets folder, creating the folders on
    // the way. The name goes into the document separately from the file name. All values are
    // defaults except feedback, at index 4, which lets a test tell by plain("feedback") which
    // preset was loaded.
    void writeUserPreset(const juce::String& path, const juce::String& name, float feedback)
    {
        auto values = SoundValues::defaults();
        values[4] = feedback;
        const auto file = folder.getRoot().getChildFile(path);
        file.getParentDirectory().createDirectory();
        PresetFile::document(name, values)->writeTo(file);
    }

    // One animation step. The bar picks up changes made behind its back, by a host or by undo, on
    // such a step.
    void tick(DelayEditor& e) { e.advanceAnimation(0.025f); }

    PresetFolder folder = PresetFolder::inDataDirectory();
};
} // namespace

TEST_F(PresetMenu, TheBarShowsThePresetItsChangedMarkAndStepsThroughFactoryThenUserPresets)
{
    // The unreadable file is written whole first, which creates it in place, and then overwritten
    // with XML that breaks off.
    writeUserPreset("Zed.vesk", "Zed", 12);
    writeUserPreset("Broken.vesk", "Broken", 12);
    folder.getRoot().getChildFile("Broken.vesk").replaceWithText("<VESKPRESET name=");
    auto& e = openOnScreen();
    auto& bar = e.getPresetBar();
    EXPECT_EQ(bar.shownName(), "Default");
    EXPECT_FALSE(bar.showsChanged());

    setPlain("feedback", 66);
    tick(e);
    EXPECT_TRUE(bar.showsChanged()) << "a host change marks it too";
    // 40 is the Default preset's own value: the mark compares the sound with the preset, so going
    // back by hand clears it.
    setPlain("feedback", 40);
    tick(e);
    EXPECT_FALSE(bar.showsChanged());

    const auto& bank = factoryPresets();
    // Points inside the arrows at the two ends of the bar.
    const juce::Point<float> previous{5, 11}, next{bar.getWidth() - 5.0f, 11};
    click(bar, next);
    EXPECT_EQ(bar.shownName(), bank[1].name);
    EXPECT_FALSE(SoundValues::differ(SoundValues::current(processor.parameters), bank[1].values()));
    // The first step back returns to Default, the second goes past the start of the list and wraps
    // to its end.
    click(bar, previous);
    click(bar, previous);
    EXPECT_EQ(bar.shownName(), "Zed")
        << "before the first factory preset: the last user preset, the unreadable skipped";
    EXPECT_FLOAT_EQ(plain("feedback"), 12);
    // Forward from the last user preset wraps to the first factory preset.
    click(bar, next);
    EXPECT_EQ(bar.shownName(), "Default");
    // Stepping over the unreadable file raises no message, unlike choosing a file that cannot be
    // read.
    EXPECT_FALSE(e.getPresetPanel().isVisible());
}

TEST_F(PresetMenu, OffersTheBankByCategoryTheUsersPresetsByFolderAndTheActions)
{
    writeUserPreset("Mine.vesk", "Mine", 21);
    writeUserPreset("Dub/Deep.vesk", "Deep", 77);
    writeUserPreset("Dub/Roots/Low.vesk", "Low", 33);
    folder.getRoot().getChildFile("Dub/Cut.vesk").replaceWithText("<VESKPRESET");
    auto& e = openOnScreen();

    // A click on the name opens it inside the editor.
    click(e.getPresetBar(), {110, 11});
    // The click landed between the arrows, on the name, which opens the menu instead of stepping.
    auto* shown = findMenu(e);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParentComponent(), &e);
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();

    const auto menu = e.buildPresetMenu();
    juce::StringArray expected;
    // Each category counts once, at the place of its first preset in the bank.
    for (const auto& preset : factoryPresets())
        expected.addIfNotAlreadyThere(preset.category);
    // The user's loose presets come before the folders. "Dub" is expected twice in all, as a
    // factory category and as the user's folder.
    expected.addArray({"Mine", "Dub", "Save", "Save as...", "Rename...", "Delete...", "Show folder",
                       "Copy A to B", "Copy B to A"});
    EXPECT_EQ(topLevel(menu), expected);
    // A file that cannot be parsed stays visible under its file name, but cannot be chosen.
    EXPECT_EQ(findItem(menu, "Cut (unreadable)")->second, false);
    EXPECT_EQ(findItem(menu, "Rename...")->second, false) << "a factory preset has no file to rename";
    EXPECT_EQ(findItem(menu, "Delete...")->second, false);

    // Under their headings; a folder in a folder is a sub-menu in the folder's sub-menu.
    juce::StringArray headers, dubs;
    for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();)
    {
        if (it.getItem().isSectionHeader)
            headers.add(it.getItem().text);
        if (it.getItem().text == "Dub" && it.getItem().subMenu != nullptr)
            dubs.add(topLevel(*it.getItem().subMenu).joinIntoString("|"));
    }
    EXPECT_EQ(headers, (juce::StringArray{"FACTORY PRESETS", "YOUR PRESETS"}));
    // The first "Dub" is the factory category, the second the user's folder, where the files stand
    // before the sub-folder.
    EXPECT_EQ(dubs, (juce::StringArray{"Dub Echo|Dub Spiral|Steppers", "Cut (unreadable)|Deep|Roots"}));
    // Low lies two sub-menus down, so this also shows that nested items carry ids of their own.
    choose(e, "Low");
    EXPECT_FLOAT_EQ(plain("feedback"), 33);

    choose(e, "Deep");
    EXPECT_EQ(e.getPresetBar().shownName(), "Deep");
    EXPECT_FLOAT_EQ(plain("feedback"), 77);
    // Now the current preset is a file of the user's, so there is something to rename.
    EXPECT_EQ(findItem(e.buildPresetMenu(), "Rename...")->second, true);
    choose(e, "Steppers");
    EXPECT_EQ(processor.currentPreset().name, "Steppers");
    EXPECT_FALSE(processor.isPresetChanged());

    // A file broken after the menu was built loads nothing and says so.
    const auto mine = findItem(e.buildPresetMenu(), "Mine");
    folder.getRoot().getChildFile("Mine.vesk").replaceWithText("<VESKPRESET");
    e.handlePresetMenuResult(mine->first);
    // The failed load leaves the current preset where it was.
    EXPECT_EQ(processor.currentPreset().name, "Steppers");
    EXPECT_TRUE(e.getPresetPanel().isVisible());
    EXPECT_TRUE(e.getPresetPanel().getQuestion().contains("cannot be read"))
        << e.getPresetPanel().getQuestion();
}

TEST_F(PresetMenu, SaveAsSaveRenameAndDeleteAskWhatTheyNeedAndKeepTheBarTrue)
{
    folder.getRoot().getChildFile("Dub").createDirectory();
    auto& e = openOnScreen();
    auto& panel = e.getPresetPanel();
    setPlain("feedback", 61);

    // "Save" on a factory preset asks for a name first, offering the folders.
    choose(e, "Save");
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.getNameField().isVisible());
    // The presets folder itself and "Dub"; index 1 below picks "Dub".
    EXPECT_EQ(panel.getFolderBox().getNumItems(), 2);
    // The literal is split after \x89 because a hex escape takes every hex digit that follows, and
    // the "c" of "cho" is one.
    panel.getNameField().setText(juce::String(juce::CharPointer_UTF8("\xc3\x89"
                                                                     "cho/Nuit")));
    panel.getFolderBox().setSelectedItemIndex(1);
    click(panel.getActionButton(), {10, 10});
    EXPECT_FALSE(panel.isVisible());
    // The slash cannot stand in a file name and becomes an underscore there, while the preset
    // keeps the name as typed.
    const auto saved = folder.getRoot().getChildFile(juce::String(juce::CharPointer_UTF8("Dub/\xc3\x89"
                                                                                         "cho_Nuit.vesk")));
    EXPECT_TRUE(saved.existsAsFile());
    EXPECT_EQ(processor.currentPreset().name, juce::String(juce::CharPointer_UTF8("\xc3\x89"
                                                                                  "cho/Nuit")));
    tick(e);
    EXPECT_FALSE(e.getPresetBar().showsChanged());

    // Changed and saved again: the same file, no question.
    setPlain("mix", 44);
    tick(e);
    EXPECT_TRUE(e.getPresetBar().showsChanged());
    choose(e, "Save");
    EXPECT_FALSE(panel.isVisible());
    tick(e);
    EXPECT_FALSE(e.getPresetBar().showsChanged());
    // The closing quote is left out of the search, so both 44 and 44.0 match.
    EXPECT_TRUE(saved.loadFileAsString().contains("value=\"44"));

    // Save as the name of another: asked first; replaced on the answer.
    setPlain("mix", 12);
    choose(e, "Save as...");
    panel.getNameField().setText(juce::String(juce::CharPointer_UTF8("\xc3\x89"
                                                                     "cho/Nuit")));
    // The name belongs to an existing file, so the first click writes nothing and turns the panel
    // into a question. The second click on the same button is the answer.
    click(panel.getActionButton(), {10, 10});
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.getQuestion().contains("Replace")) << panel.getQuestion();
    EXPECT_TRUE(saved.loadFileAsString().contains("value=\"44")) << "nothing changes before the answer";
    click(panel.getActionButton(), {10, 10});
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(saved.loadFileAsString().contains("value=\"12"));

    // Rename: the file follows the name.
    choose(e, "Rename...");
    panel.getNameField().setText("Night");
    click(panel.getActionButton(), {10, 10});
    // The old file must be gone: a rename that only wrote a new file would leave two presets. The
    // new one stays in the same folder.
    EXPECT_FALSE(saved.exists());
    EXPECT_TRUE(folder.getRoot().getChildFile("Dub/Night.vesk").existsAsFile());
    tick(e);
    EXPECT_EQ(e.getPresetBar().shownName(), "Night");

    // Delete asks, removes the file and leaves the sound.
    choose(e, "Delete...");
    EXPECT_TRUE(panel.getQuestion().contains("Night"));
    click(panel.getActionButton(), {10, 10});
    EXPECT_FALSE(folder.getRoot().getChildFile("Dub/Night.vesk").exists());
    // Only the file goes; the last saved mix still sounds, and with no file behind it the preset
    // cannot be renamed.
    EXPECT_FLOAT_EQ(plain("mix"), 12);
    EXPECT_EQ(findItem(e.buildPresetMenu(), "Rename...")->second, false);
}

TEST_F(PresetMenu, AFolderThatCannotTakeThePresetShowsTheErrorAndChangesNothing)
{
    // A file where the presets folder should be.
    folder.getRoot().getParentDirectory().createDirectory();
    // With a plain file at that path no directory can be created there, so the save must fail. The
    // fixture's destructor removes the file as well.
    folder.getRoot().replaceWithText("in the way");
    auto& e = openOnScreen();
    auto& panel = e.getPresetPanel();
    setPlain("feedback", 61);
    choose(e, "Save as...");
    panel.getNameField().setText("Blocked");
    click(panel.getActionButton(), {10, 10});
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.getError().isNotEmpty());
    // The failed save must not adopt the new name or clear the changed mark.
    EXPECT_EQ(processor.currentPreset().name, "Default");
    EXPECT_TRUE(processor.isPresetChanged());
    EXPECT_EQ(folder.getRoot().loadFileAsString(), "in the way");
    panel.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(PresetMenu, TheABSwitchAndTheCopyMenuKeepTwoSounds)
{
    auto& e = openOnScreen();
    auto& slots = e.getSlotSwitch();
    choose(e, "Tape Echo");
    // The switch has A in its left half and B in its right, hence the clicks at a quarter and
    // three quarters of its width.
    click(slots, {slots.getWidth() * 0.75f, 11}); // B: the same sound at first
    EXPECT_EQ(processor.activeSlot(), SoundSlots::b);
    EXPECT_EQ(e.getPresetBar().shownName(), "Tape Echo");
    // Loaded into B alone; going back to A must bring Tape Echo back.
    choose(e, "Doubler");
    click(slots, {slots.getWidth() * 0.25f, 11});
    EXPECT_EQ(e.getPresetBar().shownName(), "Tape Echo");
    EXPECT_TRUE(slots.isOn(0));
    EXPECT_FALSE(slots.isOn(1));

    click(e.getCopyButton(), {10, 10});
    ASSERT_NE(findMenu(e), nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();
    // A is active and B still holds Doubler, so the copy writes to the slot that is not sounding.
    // Switching to B afterwards shows whether it arrived.
    choose(e, "Copy A to B");
    click(slots, {slots.getWidth() * 0.75f, 11});
    EXPECT_EQ(e.getPresetBar().shownName(), "Tape Echo");
    // The name alone could be copied without the sound, so the values are compared too.
    EXPECT_FALSE(
        SoundValues::differ(SoundValues::current(processor.parameters),
                            factoryPresets()[static_cast<size_t>(findFactoryPreset("Tape Echo"))].values()));
}

TEST_F(PresetMenu, LoadingAPresetSwitchingAndCopyingAreEachOneStepOfTheUndoHistory)
{
    auto& e = openOnScreen();
    auto& history = processor.editHistory;
    auto& slots = e.getSlotSwitch();
    const auto dub = factoryPresets()[static_cast<size_t>(findFactoryPreset("Dub Echo"))].values();
    // Not a step itself, yet it belongs to the state before the first step: undoing that step must
    // bring 61 back, not the default.
    setPlain("mix", 61); // a host's change: never a step

    choose(e, "Dub Echo");
    EXPECT_EQ(history.undoName(), "Load preset Dub Echo");
    // B starts as a copy of A, so it holds Dub Echo until Cassette is loaded. The steps are now
    // load, switch, load and copy.
    click(slots, {slots.getWidth() * 0.75f, 11});
    choose(e, "Cassette");
    choose(e, "Copy B to A");
    EXPECT_EQ(history.undoName(), "Copy B to A");

    // Back, step by step: the sound, the preset it came from and the slots, as they were.
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    tick(e);
    EXPECT_EQ(e.getPresetBar().shownName(), "Dub Echo");
    EXPECT_FALSE(SoundValues::differ(SoundValues::current(processor.parameters), dub));
    EXPECT_EQ(processor.activeSlot(), SoundSlots::b);
    // Takes back the switch: A is active again and, with the copy undone, holds Dub Echo
    // unchanged.
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(processor.activeSlot(), SoundSlots::a);
    EXPECT_EQ(processor.currentPreset().name, "Dub Echo");
    EXPECT_FALSE(processor.isPresetChanged());
    // Takes back the first load, leaving Default with the host's change and so the changed mark;
    // after it the history is empty.
    ASSERT_TRUE(history.undo());
    tick(e);
    EXPECT_EQ(e.getPresetBar().shownName(), "Default");
    EXPECT_TRUE(e.getPresetBar().showsChanged());
    EXPECT_FLOAT_EQ(plain("mix"), 61);
    EXPECT_FALSE(history.canUndo());

    // And forward again.
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(processor.currentPreset().name, "Dub Echo");
    EXPECT_FALSE(SoundValues::differ(SoundValues::current(processor.parameters), dub));
    // These three redo the switch, the load of Cassette and the copy, in that order.
    ASSERT_TRUE(history.redo());
    ASSERT_TRUE(history.redo());
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(processor.currentPreset().name, "Cassette");
    EXPECT_EQ(processor.activeSlot(), SoundSlots::b);
    // Only by going to A can the redone copy be seen, as the sound was in B already.
    click(slots, {slots.getWidth() * 0.25f, 11});
    EXPECT_EQ(processor.currentPreset().name, "Cassette") << "A took B's sound";
}

// The figures a sound was given in the parameters' own units (a typed 375 ms) go as they are
// into a saved preset, and come back as they were when a preset load is undone and when the
// preset is loaded again.
TEST_F(PresetMenu, APresetSavedAndAPresetLoadUndoneKeepTheFiguresAsGiven)
{
    auto& e = openOnScreen();
    auto& history = processor.editHistory;
    // Reads the figure the processor holds in the parameter's own unit, not the one worked out
    // from the normalised value, which may come back slightly off.
    const auto held = [this](const char* id) {
        return processor.plainValues.get(
            processor.plainValues.indexOf(*processor.parameters.getParameter(id)));
    };
    // One named step with two changes, given in plain units as typing a value would.
    history.perform("Type",
                    {EditHistory::Change::toPlain(*processor.parameters.getParameter("timems"), 375.0f),
                     EditHistory::Change::toPlain(*processor.parameters.getParameter("lowcut"), 333.0f)});
    // These comparisons are exact on purpose; a tolerance would hide a figure that went through
    // the normalised range.
    ASSERT_EQ(held("timems"), 375.0f);

    choose(e, "Save as...");
    e.getPresetPanel().getNameField().setText("Exact");
    click(e.getPresetPanel().getActionButton(), {10, 10});
    const auto file = juce::parseXML(folder.getRoot().getChildFile("Exact.vesk"));
    ASSERT_NE(file, nullptr);
    // Compared as text, so a figure such as 374.99 in the file could not pass as 375.
    EXPECT_EQ(file->getChildByAttribute("id", "timems")->getStringAttribute("value"), "375.0");
    EXPECT_EQ(file->getChildByAttribute("id", "lowcut")->getStringAttribute("value"), "333.0");

    choose(e, "Dub Echo");
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(held("timems"), 375.0f);
    EXPECT_EQ(held("lowcut"), 333.0f);
    ASSERT_TRUE(history.redo());
    const auto dub = factoryPresets()[static_cast<size_t>(findFactoryPreset("Dub Echo"))].values();
    // Index 7 is lowcut in the order of the sound's values.
    EXPECT_EQ(held("lowcut"), dub[7]) << "the preset's own figure again";

    // Last, the way through the file: the figures are read back from what was saved.
    choose(e, "Exact");
    EXPECT_EQ(held("timems"), 375.0f);
    EXPECT_EQ(held("lowcut"), 333.0f);
}

TEST_F(PresetMenu, WithTheKeyboardTheBarStepsAndOpensItsMenu)
{
    auto& e = openOnScreen();
    auto& bar = e.getPresetBar();
    // The keys go straight to keyPressed(), whose result says whether the bar took them.
    bar.grabKeyboardFocus();
    EXPECT_TRUE(bar.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_EQ(bar.shownName(), factoryPresets()[1].name);
    EXPECT_TRUE(bar.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_EQ(bar.shownName(), "Default");
    // The title is what a screen reader speaks, so it has to follow the preset as the bar steps.
    EXPECT_EQ(bar.getTitle(), "Preset Default");
    EXPECT_TRUE(bar.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_NE(findMenu(e), nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();
    // A key the bar has no use for is refused, so it can travel on to the parent or the host.
    EXPECT_FALSE(bar.keyPressed(juce::KeyPress('x')));
}
