/*
 * Writes the plug-in's state as the framework's binary XML block and reads it back. Reading checks
 * the header and size, parses the text within limits, then gathers what the elements say in a
 * Contents, which the caller applies. Writing builds a tree from the held values, the slots, the
 * tempo and the options. Presets have one writer and one reader, used for the root's preset and
 * the slot's alike. A default preset, unused slots and default options are left out, so reading
 * begins from those same defaults.
 */
#include "engine/SavedState.h"

#include "engine/ParameterLayout.h"
#include "settings/DecimalNumber.h"
#include "settings/Identity.h"
#include "settings/StrictXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace vesk::engine
{
namespace
{
const juce::Identifier paramTag{"PARAM"}, presetTag{"PRESET"}, slotTag{"SLOT"}, optionsTag{"OPTIONS"};

// Each parameter that presets hold: what `values` says, otherwise `fallback`.
ParameterValues soundFrom(const SavedState::Values& values, const ParameterValues& fallback)
{
    // An entry without a value keeps the fallback's, so the result is complete whatever the
    // element left out.
    auto sound = fallback;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i])
            sound[i] = *values[i];
    return sound;
}

void addParams(juce::ValueTree& tree, const ParameterValues& values)
{
    // The table and the values share one index order, so row i describes values[i].
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].inPresets)
        {
            juce::ValueTree child(paramTag);
            child.setProperty("id", table[i].id, nullptr);
            child.setProperty("value", values[i], nullptr);
            tree.appendChild(child, nullptr);
        }
}

// Parameters that came after the first version. A state that does not name one of them was saved
// before it existed, when VESK sounded as its default does.
bool cameLater(size_t index)
{
    return index == ParameterIndex::dry;
}

// Adds what the slots say beyond the root's `PARAM`s to `state`.
void addSlots(juce::ValueTree& state, const SoundSlots& slots)
{
    // Reading starts from the default preset, so leaving it out loses nothing.
    if (!slots.preset().isDefault())
        state.appendChild(SavedState::presetTree(slots.preset()), nullptr);
    if (slots.areUnused())
        return;
    juce::ValueTree slot(slotTag);
    // The id names the inactive slot: with A active this writes "B", and read turns "B" back into
    // A active.
    slot.setProperty("id", slots.active() == SoundSlots::a ? "B" : "A", nullptr);
    addParams(slot, slots.inactive().values);
    if (!slots.inactive().preset.isDefault())
        slot.appendChild(SavedState::presetTree(slots.inactive().preset), nullptr);
    state.appendChild(slot, nullptr);
}

// True as soon as a PARAM with this id exists, even when its value is unusable. Such a parameter
// then keeps its present value instead of being treated as unknown to an older state.
bool names(const juce::XmlElement& element, const char* id)
{
    for (const auto* child : element.getChildIterator())
        if (child->getTagName() == paramTag.toString() && child->getStringAttribute("id") == id)
            return true;
    return false;
}
} // namespace

std::optional<SavedState::Contents> SavedState::read(const void* data, int sizeInBytes)
{
    constexpr int header = 8;
    // The extra byte is the zero that ends the text, so the largest block taken is 65536 + 8 + 1 =
    // 65545 bytes.
    if (data == nullptr || sizeInBytes <= header ||
        static_cast<size_t>(sizeInBytes) > maxTextSize + header + 1)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != Identity::stateMagic)
        return std::nullopt;
    const auto stored = juce::ByteOrder::littleEndianInt(bytes + 4);
    if (stored == 0 || stored > maxTextSize)
        return std::nullopt;

    // The shorter of the stored length and what follows the header; a zero byte ends it too.
    auto length = juce::jmin(static_cast<size_t>(stored), static_cast<size_t>(sizeInBytes - header));
    // With 308 bytes given and a stored length of 500, the scan covers 300 characters, so it never
    // reads past the host's data.
    const char* text = bytes + header;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == 0)
        {
            length = i;
            break;
        }

    // The deepest nesting that write produces is four levels: root, SLOT, PRESET, PARAM. Another
    // level in the format needs a higher limit here, or new states would be refused.
    settings::StrictXml::Limits limits;
    limits.maxBytes = maxTextSize;
    limits.maxDepth = 4;
    limits.maxAttributes = 16;
    const auto root = settings::StrictXml::parse(text, length, limits);
    if (root == nullptr || !root->getTagName().equalsIgnoreCase(Identity::stateTag))
        return std::nullopt;

    Contents contents;
    contents.values = readParams(*root);
    const auto& table = parameterTable();
    // An empty entry would leave the parameter at whatever the instance had before loading, so an
    // old project would sound different depending on what came before it.
    for (size_t i = 0; i < table.size(); ++i)
        if (cameLater(i) && !names(*root, table[i].id))
            contents.values[i] = table[i].defaultValue;
    contents.tempo = OwnTempo::inState(*root);
    for (auto* child : root->getChildIterator())
    {
        // The tag exactly: the framework's lookup by name ignores case.
        if (child->getTagName() != optionsTag.toString())
            continue;
        // Text that is not a number leaves the default. The loop ends after this element either
        // way, so a second OPTIONS is not looked at.
        const auto hq = settings::DecimalNumber::read(child->getStringAttribute("highQualitySaturation"));
        if (hq)
            contents.options.highQualitySaturation = *hq > 0.5;
        break;
    }
    // A preset without a usable name is passed over and the default one stays; the rest of the
    // state still loads.
    if (const auto* element = root->getChildByName(presetTag))
        if (auto preset = readPreset(*element))
            contents.preset = std::move(*preset);
    if (const auto* slot = root->getChildByName(slotTag))
    {
        // With another id the slot is ignored: A stays active and the inactive slot stays unset.
        const auto id = slot->getStringAttribute("id");
        if (id == "A" || id == "B")
        {
            // The inactive slot is the one named; its sound where it says nothing is the default.
            contents.active = id == "A" ? SoundSlots::b : SoundSlots::a;
            SoundSlots::Kept kept;
            kept.values = soundFrom(readParams(*slot), SoundValues::defaults());
            kept.preset = Preset::makeDefault();
            if (const auto* element = slot->getChildByName(presetTag))
                if (auto preset = readPreset(*element))
                    kept.preset = std::move(*preset);
            contents.inactive = std::move(kept);
        }
    }
    return contents;
}

SavedState::Values SavedState::readParams(const juce::XmlElement& element)
{
    Values values;
    std::array<bool, ParameterIds::all.size()> seen{};
    const auto& table = parameterTable();
    for (auto* child : element.getChildIterator())
    {
        if (child->getTagName() != paramTag.toString())
            continue;
        const auto id = child->getStringAttribute("id");
        for (size_t i = 0; i < table.size(); ++i)
        {
            if (id != table[i].id || seen[i])
                continue;
            // Marked before the value is read, so a first PARAM with an unreadable value still
            // shuts out later ones with the same id.
            seen[i] = true;
            // The number is a double and is held within 1e30 either way before it becomes a float,
            // since converting one beyond the float range is undefined. A value of 1e300 becomes
            // 1e30 and then the end of the row's range.
            const auto& row = table[i];
            if (!child->hasAttribute("value"))
                values[i] = row.defaultValue;
            else if (const auto v = settings::DecimalNumber::read(child->getStringAttribute("value")))
                values[i] =
                    juce::jlimit(row.start, row.end, static_cast<float>(juce::jlimit(-1.0e30, 1.0e30, *v)));
        }
    }
    return values;
}

std::optional<Preset> SavedState::readPreset(const juce::XmlElement& element)
{
    Preset preset;
    // Cut first and trimmed after, so a name whose first 64 characters are blank counts as empty.
    preset.name = element.getStringAttribute("name").substring(0, Preset::maxNameLength).trim();
    if (preset.name.isEmpty())
        return std::nullopt;
    // Anything but "user" is taken as a factory preset, and a file attribute beside it is ignored.
    if (element.getStringAttribute("source") == "user")
    {
        preset.source = Preset::Source::user;
        preset.file = element.getStringAttribute("file").substring(0, 1024);
    }
    preset.values = soundFrom(readParams(element), SoundValues::defaults());
    return preset;
}

void SavedState::write(const juce::ValueTree& parameterTree, const PlainValues& held, const SoundSlots& slots,
                       const OwnTempo& tempo, const Options& options, juce::MemoryBlock& destination)
{
    juce::ValueTree state(Identity::stateTag);
    // Appends one PARAM, skipping ids VESK does not know and ids already added. That makes it
    // harmless to offer the same id twice, as the two passes below do.
    auto add = [&](const juce::String& id)
    {
        const auto& ids = ParameterIds::all;
        const auto known = std::find_if(ids.begin(), ids.end(), [&](const char* p) { return id == p; });
        if (known == ids.end() || state.getChildWithProperty("id", id).isValid())
            return;
        juce::ValueTree child(paramTag);
        child.setProperty("id", id, nullptr);
        // The position in the id list is also the index into the held values; the tree's own value
        // is not used.
        child.setProperty("value", held.get(static_cast<size_t>(known - ids.begin())), nullptr);
        state.appendChild(child, nullptr);
    };
    // The first pass only sets the order; the second adds the parameters that the tree did not
    // have, so every known one is written once.
    for (const auto& child : parameterTree)
        add(child.getProperty("id").toString());
    for (auto* id : ParameterIds::all)
        add(id);
    addSlots(state, slots);
    tempo.addTo(state);
    addOptions(state, options);

    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, destination);
}

juce::ValueTree SavedState::presetTree(const Preset& preset)
{
    juce::ValueTree tree(presetTag);
    tree.setProperty("name", preset.name, nullptr);
    // The file path goes only with a user preset, matching readPreset, which looks for it only
    // then.
    const bool user = preset.source == Preset::Source::user;
    tree.setProperty("source", user ? "user" : "factory", nullptr);
    if (user)
        tree.setProperty("file", preset.file, nullptr);
    addParams(tree, preset.values);
    return tree;
}

void SavedState::addOptions(juce::ValueTree& state, const Options& options)
{
    // Compared with a fresh Options, so a changed default is followed here without another edit. A
    // new option must be added to this test, or it would be dropped whenever the others are at
    // their defaults.
    const Options defaults;
    if (options.highQualitySaturation == defaults.highQualitySaturation)
        return;
    juce::ValueTree element(optionsTag);
    element.setProperty("highQualitySaturation", options.highQualitySaturation ? 1 : 0, nullptr);
    state.appendChild(element, nullptr);
}
} // namespace vesk::engine
