// DelayEditor: the preset bar's menu, stepping through the presets, the user's own presets, and
// the A/B compare.
#include "editor/DelayEditor.h"

#include "engine/DelayProcessor.h"
#include "engine/ParameterLayout.h"
#include "engine/PresetFile.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vesk::gui
{
namespace
{
using engine::Preset;
using engine::SoundSlots;

// The ids of the preset menu and the copy menu share one handler. They start at 1 because a
// dismissed JUCE menu returns 0. Factory ids must stay below userItems, and the single commands
// below factoryItems, or the handler would take one for the other.
enum PresetItem
{
    saveItem = 1,
    saveAsItem,
    renameItem,
    deleteItem,
    showFolderItem,
    copyAToBItem,
    copyBToAItem,
    factoryItems = 1000, // + the bank's index
    userItems = 100000   // + the scan's index
};

// The user's presets of one folder and the folders inside it, in the order of the scan.
struct FolderMenu
{
    // One line of the menu; its id carries the preset's index in the scan, so the line keeps its
    // meaning in whichever folder it lands.
    struct Item
    {
        Item(int i, juce::String t, bool e, bool k) : id(i), text(std::move(t)), enabled(e), ticked(k) {}
        int id;
        juce::String text;
        bool enabled, ticked;
    };
    std::vector<Item> items;
    // Held by pointer because the type contains itself, and so that a folder stays where it is
    // when the vector grows. A vector rather than a map keeps the folders in the order they were
    // first met.
    std::vector<std::pair<juce::String, std::unique_ptr<FolderMenu>>> folders;

    // The folder at a path under this one ("" is this one), made when missing.
    FolderMenu& at(const juce::String& path)
    {
        FolderMenu* folder = this;
        // An empty path gives no parts, so this folder itself is returned. "Pads/Dark" finds or
        // makes "Pads" here, then "Dark" inside it.
        for (const auto& part : juce::StringArray::fromTokens(path, "/", ""))
        {
            auto found = std::find_if(folder->folders.begin(), folder->folders.end(),
                                      [&](const auto& f) { return f.first == part; });
            if (found == folder->folders.end())
            {
                folder->folders.emplace_back(part, std::make_unique<FolderMenu>());
                // Adding to the vector may have invalidated the iterator, so it is taken anew from
                // the end.
                found = std::prev(folder->folders.end());
            }
            folder = found->second.get();
        }
        return *folder;
    }

    // Lists this folder's presets first, then its folders, each filled by the same method one
    // level down.
    void addTo(juce::PopupMenu& menu) const
    {
        for (const auto& item : items)
            menu.addItem(item.id, item.text, item.enabled, item.ticked);
        for (const auto& [name, folder] : folders)
        {
            juce::PopupMenu sub;
            // The sub-menu is filled before it is added, because addSubMenu takes a copy: lines
            // added later would not show.
            folder->addTo(sub);
            menu.addSubMenu(name, sub);
        }
    }
};

juce::String folderOf(const juce::String& file)
{
    return file.upToLastOccurrenceOf("/", false, false);
}
} // namespace

settings::PresetFolder DelayEditor::presetFolder() const
{
    return settings::PresetFolder::inDataDirectory();
}

bool DelayEditor::hasPresetFile() const
{
    // True only for a user preset with a recorded file that is on the disk right now. Save, Rename
    // and Delete all depend on this answer, so a file removed outside the editor turns them off,
    // or turns Save into Save as.
    const auto preset = delayProcessor.currentPreset();
    return preset.source == Preset::Source::user && preset.file.isNotEmpty() &&
           presetFolder().locate(preset.file).existsAsFile();
}

juce::PopupMenu DelayEditor::buildPresetMenu()
{
    const auto current = delayProcessor.currentPreset();
    juce::PopupMenu menu;
    menu.setLookAndFeel(&panelLook);

    // The factory bank by category, in the bank's order.
    menu.addSectionHeader("FACTORY PRESETS");
    const auto& bank = engine::factoryPresets();
    // Categories are gathered in the order they first appear, so presets of one category need not
    // stand together in the bank.
    juce::StringArray categories;
    for (const auto& preset : bank)
        categories.addIfNotAlreadyThere(preset.category);
    for (const auto& category : categories)
    {
        juce::PopupMenu sub;
        // The id uses the index in the whole bank, not in the category: bank entry 12 gets 1012 in
        // whichever sub-menu it stands.
        for (size_t i = 0; i < bank.size(); ++i)
            if (category == bank[i].category)
                sub.addItem(factoryItems + static_cast<int>(i), bank[i].name, true,
                            current.source == Preset::Source::factory && current.name == bank[i].name);
        menu.addSubMenu(category, sub);
    }

    // The user's own, found anew each time: the top level, then each folder as a sub-menu, a
    // folder inside a folder as a sub-menu of its sub-menu.
    menu.addSeparator();
    menu.addSectionHeader("YOUR PRESETS");
    // Kept in the member, not in a local, because the menu answers after this method has returned
    // and its ids are indexes into this very list.
    userPresets = presetFolder().scan();
    FolderMenu top;
    for (size_t i = 0; i < userPresets.size(); ++i)
    {
        const auto& entry = userPresets[i];
        auto& folder = top.at(entry.folder);
        const auto text = entry.readable ? entry.name : entry.name + " (unreadable)";
        // Ticked by file rather than by name, as two folders may hold presets of the same name.
        const bool ticked = current.source == Preset::Source::user && current.file == entry.file;
        folder.items.emplace_back(userItems + static_cast<int>(i), text, entry.readable, ticked);
    }
    top.addTo(menu);
    // The line is disabled, so its id of -1 is never chosen.
    if (userPresets.empty())
        menu.addItem(-1, "No presets of your own yet", false);

    menu.addSeparator();
    menu.addItem(saveItem, "Save");
    menu.addItem(saveAsItem, "Save as...");
    // Asked once for both lines, since the answer needs a look at the disk.
    const bool ownFile = hasPresetFile();
    menu.addItem(renameItem, "Rename...", ownFile);
    menu.addItem(deleteItem, "Delete...", ownFile);
    menu.addItem(showFolderItem, "Show folder");
    menu.addSeparator();
    menu.addItem(copyAToBItem, "Copy A to B");
    menu.addItem(copyBToAItem, "Copy B to A");
    return menu;
}

void DelayEditor::showPresetMenu()
{
    auto menu = buildPresetMenu();
    const auto options = juce::PopupMenu::Options().withTargetComponent(&presetBar).withParentComponent(this);
    // The menu returns at once and calls back later. The editor may be closed in between, so the
    // callback holds a safe pointer and does nothing once the editor is gone.
    menu.showMenuAsync(options,
                       [safe = juce::Component::SafePointer<DelayEditor>(this)](int result)
                       {
                           if (safe != nullptr)
                               safe->handlePresetMenuResult(result);
                       });
}

void DelayEditor::handlePresetMenuResult(int itemId)
{
    const auto& bank = engine::factoryPresets();
    // The highest range is tested first, since a user id is also above factoryItems: 100002 means
    // userPresets[2], 1002 means bank[2]. An index past the end of its list matches no command
    // either, and neither does the 0 of a dismissed menu, so nothing happens.
    if (itemId >= userItems && static_cast<size_t>(itemId - userItems) < userPresets.size())
        loadUserPreset(userPresets[static_cast<size_t>(itemId - userItems)].file);
    else if (itemId >= factoryItems && static_cast<size_t>(itemId - factoryItems) < bank.size())
        loadPreset(bank[static_cast<size_t>(itemId - factoryItems)].preset());
    else if (itemId == saveItem)
        saveCurrentPreset();
    else if (itemId == saveAsItem)
        askToSavePresetAs();
    else if (itemId == renameItem)
        askToRenamePreset();
    else if (itemId == deleteItem)
        askToDeletePreset();
    else if (itemId == showFolderItem)
        showPresetFolder();
    else if (itemId == copyAToBItem || itemId == copyBToAItem)
        copySlot(itemId == copyAToBItem ? SoundSlots::a : SoundSlots::b,
                 itemId == copyAToBItem ? SoundSlots::b : SoundSlots::a);
}

// Runs `change` as a single undo step named `what`. Loading a preset, switching slots and copying
// a slot all pass through here. `change` is called before this method returns, so callers can let
// it capture their locals by reference.
void DelayEditor::changeSoundAsOneStep(const juce::String& what, const std::function<void()>& change)
{
    // One step of the undo history: the parameters that presets hold, and the preset and the
    // slots beside them.
    std::vector<juce::RangedAudioParameter*> sound;
    // Only parameters that presets hold join the step; the others, which a preset does not touch,
    // stay out of it.
    for (const auto& row : engine::parameterTable())
        if (row.inPresets)
            sound.push_back(delayProcessor.parameters.getParameter(row.id));
    auto& history = delayProcessor.editHistory;
    // The slots must be copied before the change and again after it: the first copy is what undo
    // recalls, the second what redo recalls.
    const auto before = delayProcessor.slotMemory();
    history.beginGesture(what, sound);
    change();
    const auto after = delayProcessor.slotMemory();
    // The history belongs to the processor and can outlive this editor, so the stored steps refer
    // to the processor and never to `this`.
    auto& owner = delayProcessor;
    history.endGesture(
        {[&owner, before] { owner.recallSlots(before); }, [&owner, after] { owner.recallSlots(after); }});
    afterSoundChanged();
}

void DelayEditor::loadPreset(const Preset& preset)
{
    // The name appears in the logo menu, as in "Undo Load preset Warm".
    changeSoundAsOneStep("Load preset " + preset.name, [&] { delayProcessor.loadPreset(preset); });
}

bool DelayEditor::loadUserPreset(const juce::String& file)
{
    // Read again at the moment it is chosen: a file changed or broken since the menu opened loads
    // as it is now, or not at all.
    const auto document = presetFolder().read(file);
    // Two failures end alike here: a file that gives no document, and a document that holds no
    // preset.
    const auto preset = document != nullptr ? engine::PresetFile::preset(*document, file) : std::nullopt;
    if (!preset)
    {
        presetPanel.askToConfirm("PRESET", "The preset " + file + " cannot be read: nothing was changed.",
                                 "OK");
        // The panel is shared by all questions, so each one sets its own onAnswer; otherwise the
        // answer would go to an earlier question.
        presetPanel.onAnswer = [this](const juce::String&, const juce::String&) { hidePanels(); };
        showPanel(presetPanel);
        return false;
    }
    loadPreset(*preset);
    return true;
}

// Moves through one list made of both kinds of presets and wraps at its ends. A user preset is
// loaded by way of its file, so one that has just become unreadable brings up the message instead.
void DelayEditor::stepPreset(int step)
{
    // The factory bank, then the user's readable presets in the menu's order.
    struct Step
    {
        bool user;
        size_t index;
    };
    std::vector<Step> order;
    const auto& bank = engine::factoryPresets();
    for (size_t i = 0; i < bank.size(); ++i)
        order.push_back({false, i});
    // Scanned again so that files added or removed since the last menu count. Unreadable ones are
    // left out, as the menu does not let them be chosen either.
    userPresets = presetFolder().scan();
    for (size_t i = 0; i < userPresets.size(); ++i)
        if (userPresets[i].readable)
            order.push_back({true, i});

    const auto current = delayProcessor.currentPreset();
    // Stays -1 when the current preset is not in the list, for example after its file was deleted.
    int at = -1;
    for (size_t k = 0; k < order.size(); ++k)
    {
        const auto& s = order[k];
        const bool same =
            s.user ? current.source == Preset::Source::user && current.file == userPresets[s.index].file
                   : current.source == Preset::Source::factory && current.name == bank[s.index].name;
        if (same)
            at = static_cast<int>(k);
    }
    const int n = static_cast<int>(order.size());
    // From outside the list, a step forward starts at the first preset and a step back at the
    // last. Otherwise it wraps; adding n is needed because % keeps the minus sign in C++. With n =
    // 10, a step of -1 from 0 gives (-1 + 10) % 10 = 9, and +1 from 9 gives 0.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    const auto& s = order[static_cast<size_t>(next)];
    if (s.user)
        loadUserPreset(userPresets[s.index].file);
    else
        loadPreset(bank[s.index].preset());
}

void DelayEditor::saveCurrentPreset()
{
    // A factory preset, or a user preset whose file is gone, has nothing to save over, so Save
    // asks for a name instead.
    if (!hasPresetFile())
    {
        askToSavePresetAs();
        return;
    }
    const auto current = delayProcessor.currentPreset();
    writePreset(folderOf(current.file), current.name, true);
}

// Writes the current sound and handles the three outcomes: a name already taken leads to a
// question, a failure to an error text, and success makes the written preset the current one.
void DelayEditor::writePreset(const juce::String& folder, const juce::String& name, bool replace)
{
    // Read once, so that the file and the preset recorded below hold the same values.
    const auto values = engine::SoundValues::current(delayProcessor.plainValues);
    const auto outcome =
        presetFolder().save(folder, name, *engine::PresetFile::document(name, values), replace);
    if (outcome.kind == settings::PresetFolder::Outcome::exists)
    {
        presetPanel.askToConfirm("REPLACE PRESET",
                                 "A preset named \"" + name + "\" is already in " +
                                     (folder.isEmpty() ? juce::String("Presets") : "Presets / " + folder) +
                                     ". Replace it?",
                                 "REPLACE");
        // The answer comes after this call has ended, so folder and name are captured by copy. It
        // runs the whole method again with `replace` set, which also reads the sound afresh at
        // that moment.
        presetPanel.onAnswer = [this, folder, name](const juce::String&, const juce::String&)
        { writePreset(folder, name, true); };
        showPanel(presetPanel);
        return;
    }
    if (outcome.kind == settings::PresetFolder::Outcome::failed)
    {
        presetPanel.showError(outcome.error);
        // After Save as the panel is already open and only gains the error; after a plain Save it
        // has to be brought up first.
        if (!presetPanel.isVisible())
            showPanel(presetPanel);
        return;
    }
    Preset saved;
    saved.source = Preset::Source::user;
    saved.name = name;
    saved.file = outcome.file;
    saved.values = values;
    // The sound already has these values, so the preset is relabelled, not loaded, and this path
    // adds no step to the undo history.
    delayProcessor.relabelPreset(saved);
    hidePanels();
    afterSoundChanged();
}

void DelayEditor::askToSavePresetAs()
{
    const auto current = delayProcessor.currentPreset();
    auto folders = presetFolder().folders();
    // The empty entry stands for the top level, which the replace question calls "Presets".
    folders.insert(0, {});
    const auto folder = current.source == Preset::Source::user ? folderOf(current.file) : juce::String();
    presetPanel.askForName("SAVE PRESET", "SAVE", current.name, folders, folder);
    presetPanel.onAnswer = [this](const juce::String& name, const juce::String& chosenFolder)
    {
        // An empty name leaves the panel open with the error, ready for another try.
        if (name.isEmpty())
            presetPanel.showError("A preset needs a name.");
        else
            writePreset(chosenFolder, name, false);
    };
    showPanel(presetPanel);
    // Must follow showPanel, which gives the focus to the panel itself; the other way round the
    // name field would lose it.
    presetPanel.getNameField().grabKeyboardFocus();
}

void DelayEditor::askToRenamePreset()
{
    // Checked again although the menu disables the line, because the file may have gone while the
    // menu was open.
    if (!hasPresetFile())
        return;
    const auto current = delayProcessor.currentPreset();
    presetPanel.askForName("RENAME PRESET", "RENAME", current.name, {}, {});
    presetPanel.onAnswer = [this](const juce::String& name, const juce::String&)
    { renamePreset(name, false); };
    showPanel(presetPanel);
    presetPanel.getNameField().grabKeyboardFocus();
}

void DelayEditor::renamePreset(const juce::String& name, bool replace)
{
    if (name.isEmpty())
    {
        presetPanel.showError("A preset needs a name.");
        return;
    }
    // The preset is read when the answer arrives, not when the question was asked. Its label
    // changes only after the file has been renamed, so an error or an open question leaves it as
    // it was.
    auto current = delayProcessor.currentPreset();
    const auto outcome = presetFolder().rename(current.file, name, replace);
    if (outcome.kind == settings::PresetFolder::Outcome::exists)
    {
        presetPanel.askToConfirm("REPLACE PRESET",
                                 "A preset named \"" + name + "\" is already there. Replace it?", "REPLACE");
        // Only the question changes; the panel is already open from askToRenamePreset, so it is
        // not shown again. A yes comes back here with `replace` set.
        presetPanel.onAnswer = [this, name](const juce::String&, const juce::String&)
        { renamePreset(name, true); };
        return;
    }
    if (outcome.kind == settings::PresetFolder::Outcome::failed)
    {
        presetPanel.showError(outcome.error);
        return;
    }
    current.name = name;
    current.file = outcome.file;
    delayProcessor.relabelPreset(current);
    hidePanels();
    afterSoundChanged();
}

void DelayEditor::askToDeletePreset()
{
    if (!hasPresetFile())
        return;
    const auto current = delayProcessor.currentPreset();
    presetPanel.askToConfirm(
        "DELETE PRESET",
        "Delete the preset \"" + current.name + "\"? Its file goes; the sound stays as it is.", "DELETE");
    presetPanel.onAnswer = [this](const juce::String&, const juce::String&)
    {
        // Read anew at the time of the answer, so the file removed is that of the preset current
        // at that moment.
        auto preset = delayProcessor.currentPreset();
        const auto outcome = presetFolder().remove(preset.file);
        // Anything but success keeps the panel open with the error and leaves the preset tied to
        // its file.
        if (outcome.kind != settings::PresetFolder::Outcome::done)
        {
            presetPanel.showError(outcome.error);
            return;
        }
        preset.file.clear(); // saved again, it needs a new home
        delayProcessor.relabelPreset(preset);
        hidePanels();
        afterSoundChanged();
    };
    showPanel(presetPanel);
}

void DelayEditor::showPresetFolder()
{
    const auto root = presetFolder().getRoot();
    // The folder may not exist before the first save, and the system's file browser needs one to
    // open.
    if (!root.isDirectory())
        root.createDirectory();
    root.startAsProcess();
}

void DelayEditor::showCopyMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&panelLook);
    // The same ids as in the preset menu, so the same handler serves both.
    menu.addItem(copyAToBItem, "Copy A to B");
    menu.addItem(copyBToAItem, "Copy B to A");
    const auto options =
        juce::PopupMenu::Options().withTargetComponent(&copyButton).withParentComponent(this);
    menu.showMenuAsync(options,
                       [safe = juce::Component::SafePointer<DelayEditor>(this)](int result)
                       {
                           if (safe != nullptr)
                               safe->handlePresetMenuResult(result);
                       });
}

void DelayEditor::selectSlot(int slot)
{
    // 0 is A and any other number is B. Choosing the active slot ends here, so it leaves no empty
    // step in the undo history.
    const auto chosen = slot == 0 ? SoundSlots::a : SoundSlots::b;
    if (chosen == delayProcessor.activeSlot())
        return;
    changeSoundAsOneStep(chosen == SoundSlots::a ? "Switch to A" : "Switch to B",
                         [&] { delayProcessor.selectSlot(chosen); });
}

void DelayEditor::copySlot(engine::SoundSlots::Slot from, engine::SoundSlots::Slot to)
{
    // The step's name looks at `from` alone, so `to` must be the other slot, as the menu handler
    // passes it.
    changeSoundAsOneStep(from == SoundSlots::a ? "Copy A to B" : "Copy B to A",
                         [&] { delayProcessor.copySlot(from, to); });
}

// Brings the editor in line after a change of sound, preset name or slot. The time knob comes
// first, because the new sound may have switched sync; the timer would notice that only at its
// next tick.
void DelayEditor::afterSoundChanged()
{
    attachTimeKnob();
    refreshPresetViews();
    refreshViews();
}

void DelayEditor::refreshPresetViews()
{
    const auto preset = delayProcessor.currentPreset();
    presetBar.show(preset.name, delayProcessor.isPresetChanged());
    // The same numbers as selectSlot takes: 0 for A, 1 for B.
    slotShown = delayProcessor.activeSlot() == SoundSlots::a ? 0 : 1;
    slotSwitch.refresh();
}
} // namespace vesk::gui
