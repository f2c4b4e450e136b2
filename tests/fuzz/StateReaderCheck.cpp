/*
 * Loads the bytes into one processor, has it write its state, and loads that state into a second
 * processor, which must then match the first. The steps build on each other: live values are
 * checked first, then the shape of the written XML, then the two instances side by side, in both
 * slots. Both processors are kept between calls, so an input meets whatever the previous one left
 * behind. The first problem found is returned as text.
 */
#include "ReaderChecks.h"

#include "engine/DelayProcessor.h"

#include <cmath>

namespace vesk::test
{
namespace
{
// Returns the first live value that is not finite or is outside its row's range, or an unusable
// own tempo, and an empty string if there is none. It sees only the active slot, so the caller
// runs it again after each change of slot.
std::string valuesProblem(engine::DelayProcessor& p)
{
    for (const auto& row : engine::parameterTable())
    {
        const float v = p.parameters.getRawParameterValue(row.id)->load();
        if (!std::isfinite(v) || v < row.start || v > row.end)
            return std::string(row.id) + " holds " + std::to_string(v);
    }
    const auto tempo = p.ownTempo.get();
    // The tempo counts only when it has a source; with none, its number is not looked at.
    if (tempo.source != engine::OwnTempo::Source::none && !engine::OwnTempo::isUsable(tempo.bpm))
        return "the own tempo is " + std::to_string(tempo.bpm);
    return {};
}
} // namespace

std::string checkStateReader(const uint8_t* data, size_t size)
{
    // Made once and kept: a host keeps its instances and loads states into them again and again.
    static auto& loader = *new engine::DelayProcessor();
    static auto& reloader = *new engine::DelayProcessor();

    // The framework takes the size as an int. The cap of 2^30 bytes lies below the largest int,
    // 2^31 - 1, so the cast cannot turn negative.
    loader.setStateInformation(data, static_cast<int>(juce::jmin<size_t>(size, 1u << 30)));
    if (auto problem = valuesProblem(loader); !problem.empty())
        return "after loading: " + problem;

    juce::MemoryBlock written;
    loader.getStateInformation(written);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(written.getData(), static_cast<int>(written.getSize()));
    if (xml == nullptr || xml->getTagName() != "VESK")
        return "the state written is not a VESK element";
    int params = 0, presets = 0, slots = 0, tempi = 0, options = 0;
    for (auto* child : xml->getChildIterator())
    {
        const auto tag = child->getTagName();
        params += tag == "PARAM" ? 1 : 0;
        presets += tag == "PRESET" ? 1 : 0;
        slots += tag == "SLOT" ? 1 : 0;
        tempi += tag == "TEMPO" ? 1 : 0;
        options += tag == "OPTIONS" ? 1 : 0;
    }
    // The five counts must add up to the number of children, so an element with any other tag
    // fails here. TEMPO has to be there exactly when an own tempo is chosen, while PRESET, SLOT
    // and OPTIONS may be missing.
    if (params != static_cast<int>(engine::ParameterIds::all.size()) || presets > 1 || slots > 1 ||
        tempi != (loader.ownTempo.isChosen() ? 1 : 0) || options > 1 ||
        params + presets + slots + tempi + options != xml->getNumChildElements())
        return "the state written has " + std::to_string(xml->getNumChildElements()) + " children, " +
               std::to_string(params) + " of them PARAM";
    // The right total is not enough: one id written twice and another left out would still add up,
    // so each id is counted by itself.
    for (auto* id : engine::ParameterIds::all)
    {
        int count = 0;
        for (auto* child : xml->getChildIterator())
            count += child->getTagName() == "PARAM" && child->getStringAttribute("id") == id ? 1 : 0;
        if (count != 1)
            return std::string("the state written has ") + std::to_string(count) + " entries for " + id;
    }

    // The framework keeps parameters normalised, so a live value read back may differ from the
    // one written by the rounding of that round trip, never by more; the values as held (and
    // written) come back to the float.
    reloader.setStateInformation(written.getData(), static_cast<int>(written.getSize()));
    if (reloader.isHighQualitySaturation() != loader.isHighQualitySaturation())
        return "reloading the written state changes the high-quality saturation";
    for (size_t i = 0; i < engine::parameterTable().size(); ++i)
    {
        const auto& row = engine::parameterTable()[i];
        const auto* id = row.id;
        // Held values are compared exactly, since they do not pass through the normalised range.
        if (reloader.plainValues.get(i) != loader.plainValues.get(i))
            return std::string("reloading the written state holds ") + id + " " +
                   std::to_string(reloader.plainValues.get(i)) + " instead of " +
                   std::to_string(loader.plainValues.get(i));
        const float a = loader.parameters.getRawParameterValue(id)->load();
        const float b = reloader.parameters.getRawParameterValue(id)->load();
        // The allowance grows with the range: for feedback, 0 to 100, it is 0.001.
        if (std::abs(a - b) > 1.0e-5f * (row.end - row.start))
            return std::string("reloading the written state gives ") + id + " " + std::to_string(b) +
                   " instead of " + std::to_string(a);
    }

    // So do the presets and the slots: the same names, marks and sounds.
    for (int turn = 0; turn < 2; ++turn)
    {
        const auto wanted = loader.currentPreset(), got = reloader.currentPreset();
        if (!wanted.sameAs(got) || loader.isPresetChanged() != reloader.isPresetChanged() ||
            loader.activeSlot() != reloader.activeSlot())
            return "reloading the written state gives the preset \"" + got.name.toStdString() +
                   "\" instead of \"" + wanted.name.toStdString() + "\"";
        if (wanted.name.isEmpty() || wanted.name.length() > engine::Preset::maxNameLength)
            return "a preset name of " + std::to_string(wanted.name.length()) + " characters";
        // Worked out from the loader alone, which is enough because the comparison above has just
        // shown that both instances are in the same slot.
        const auto other =
            loader.activeSlot() == engine::SoundSlots::a ? engine::SoundSlots::b : engine::SoundSlots::a;
        // Both instances must switch together, or the next turn would compare different slots.
        loader.selectSlot(other);
        reloader.selectSlot(other);
        if (auto problem = valuesProblem(loader); !problem.empty())
            return "in the other slot: " + problem;
    }
    if (reloader.ownTempo.get() != loader.ownTempo.get())
        return "reloading the written state gives another own tempo";
    return {};
}
} // namespace vesk::test
