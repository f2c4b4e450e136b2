/*
 * Keeps a chosen tempo and its origin together as one value, and carries it to and from the saved
 * state. A new choice is checked before it is stored; a saved one is checked when it is read, and
 * restore() then stores the result as given.
 */
#include "engine/OwnTempo.h"

#include "settings/DecimalNumber.h"

namespace vesk::engine
{
namespace
{
const juce::Identifier tempoTag{"TEMPO"}, bpmAttribute{"bpm"}, sourceAttribute{"source"};

// Gives "set" for none too, so callers must rule that out first.
const char* nameOf(OwnTempo::Source s)
{
    return s == OwnTempo::Source::tapped ? "tap" : "set";
}
} // namespace

bool OwnTempo::set(Source source, double bpm)
{
    // The stored float must itself be usable: 999 - 1e-9 is below 999 only as a double.
    const auto value = static_cast<float>(bpm);
    if (source == Source::none || !isUsable(bpm) || !isUsable(value))
        return false;
    store({value, source});
    return true;
}

void OwnTempo::addTo(juce::ValueTree& state) const
{
    // One load, so that tempo and source come from the same choice even if another is stored
    // meanwhile.
    const auto c = get();
    if (c.source == Source::none)
        return;
    juce::ValueTree tempo(tempoTag);
    tempo.setProperty(bpmAttribute, c.bpm, nullptr);
    tempo.setProperty(sourceAttribute, nameOf(c.source), nullptr);
    state.appendChild(tempo, nullptr);
}

std::optional<OwnTempo::Choice> OwnTempo::inState(const juce::XmlElement& root)
{
    // Tags match exactly, as the PARAMs' do.
    const juce::XmlElement* tempo = nullptr;
    for (const auto* child : root.getChildIterator())
        if (child->getTagName() == tempoTag.toString())
        {
            tempo = child;
            break;
        }
    if (tempo == nullptr)
        return Choice{};

    const auto sourceText = tempo->getStringAttribute(sourceAttribute);
    const auto bpm = settings::DecimalNumber::read(tempo->getStringAttribute(bpmAttribute));
    Source source = Source::none;
    for (const auto s : {Source::tapped, Source::typed})
        if (sourceText == nameOf(s))
            source = s;
    // The same double and float test as in set(), because restore() does not check; a bpm of
    // exactly 20 fails.
    if (source == Source::none || !bpm || !isUsable(*bpm) || !isUsable(static_cast<float>(*bpm)))
        return std::nullopt;
    return Choice{static_cast<float>(*bpm), source};
}
} // namespace vesk::engine
