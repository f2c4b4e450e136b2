#include "engine/ParameterLayout.h"

#include "engine/ValueTexts.h"

#include <cmath>

namespace vesk::engine
{
namespace
{
using Kind = ParameterSpec::Kind;
using Ids = ParameterIds;

// The centre ratios are float constants and the skews are computed in single precision, so the
// stored factors match across builds. Presets hold the sound: every parameter but `dry`, which
// says how the track uses VESK (inserted, or on a send).
constexpr std::array<ParameterSpec, numParameters> table{{
    {Ids::sync, "Sync", Kind::toggle, 0.0f, 1.0f, 0.0f, 1.0f, "", true},
    {Ids::time, "Time (sync)", Kind::noteValue, 0.0f, 11.0f, 0.0f, 6.0f, "", true},
    {Ids::timems, "Time (ms)", Kind::continuous, 1.0f, 2000.0f, 299.0f / 1999.0f, 300.0f, "ms", true},
    {Ids::offset, "Offset", Kind::continuous, -50.0f, 50.0f, 0.0f, 0.0f, "%", true},
    {Ids::feedback, "Feedback", Kind::continuous, 0.0f, 100.0f, 0.0f, 40.0f, "%", true},
    {Ids::mix, "Mix", Kind::continuous, 0.0f, 100.0f, 0.0f, 30.0f, "%", true},
    {Ids::pingpong, "Ping-Pong", Kind::toggle, 0.0f, 1.0f, 0.0f, 0.0f, "", true},
    {Ids::lowcut, "Low Cut", Kind::continuous, 20.0f, 2000.0f, 180.0f / 1980.0f, 120.0f, "Hz", true},
    {Ids::highcut, "High Cut", Kind::continuous, 1000.0f, 20000.0f, 5000.0f / 19000.0f, 7000.0f, "Hz", true},
    {Ids::drive, "Drive", Kind::continuous, 0.0f, 100.0f, 0.0f, 0.0f, "%", true},
    {Ids::mod, "Mod", Kind::continuous, 0.0f, 100.0f, 0.0f, 0.0f, "%", true},
    {Ids::duck, "Duck", Kind::continuous, 0.0f, 100.0f, 0.0f, 0.0f, "%", true},
    {Ids::width, "Width", Kind::continuous, 0.0f, 100.0f, 0.0f, 100.0f, "%", true},
    {Ids::dry, "Dry", Kind::toggle, 0.0f, 1.0f, 0.0f, 1.0f, "", false},
}};

// Each row sits at its parameter's index.
constexpr bool rowsInIndexOrder()
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id != ParameterIds::all[i])
            return false;
    return true;
}
static_assert(rowsInIndexOrder(), "the table's rows are in host index order");

std::unique_ptr<juce::RangedAudioParameter> makeParameter(const ParameterSpec& p)
{
    const juce::ParameterID id{p.id, parameterVersionHint};
    switch (p.kind)
    {
    case Kind::toggle:
        return std::make_unique<juce::AudioParameterBool>(id, p.name, p.defaultValue > 0.5f,
                                                          juce::AudioParameterBoolAttributes());
    case Kind::noteValue:
        // A typed note value is read in any case and spacing; other text gives the default.
        return std::make_unique<juce::AudioParameterChoice>(
            id, p.name, noteValueChoices(), defaultNoteValueIndex,
            juce::AudioParameterChoiceAttributes().withValueFromStringFunction(
                [](const juce::String& text)
                { return noteValueIndexFromText(text).value_or(defaultNoteValueIndex); }));
    case Kind::continuous:
        break;
    }
    // Texts a host shows and reads: the framework's default prints seven decimals of a value
    // that went through the normalised range ("299.9999695").
    auto attributes =
        juce::AudioParameterFloatAttributes()
            .withLabel(p.label)
            .withStringFromValueFunction(
                [&p](float value, int maximumLength)
                {
                    const auto text = p.text(value);
                    return maximumLength > 0 ? text.substring(0, maximumLength) : text;
                })
            .withValueFromStringFunction([&p](const juce::String& text) { return p.valueFromText(text); });
    return std::make_unique<juce::AudioParameterFloat>(id, p.name, p.range(), p.defaultValue, attributes);
}
} // namespace

juce::NormalisableRange<float> ParameterSpec::range() const
{
    // A centre value sits at the middle of the travel.
    const float skew = centreRatio > 0.0f ? std::log(0.5f) / std::log(centreRatio) : 1.0f;
    return {start, end, 0.0f, skew, false};
}

juce::String ParameterSpec::text(float value) const
{
    return ValueTexts::toText(value);
}

float ParameterSpec::valueFromText(const juce::String& text) const
{
    return ValueTexts::fromText(text, label).value_or(defaultValue);
}

const std::array<ParameterSpec, numParameters>& parameterTable()
{
    return table;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& row : table)
        layout.add(makeParameter(row));
    return layout;
}

float plainDefault(const juce::RangedAudioParameter& parameter)
{
    const auto id = parameter.getParameterID();
    for (const auto& row : table)
        if (id == row.id)
            return row.defaultValue;
    return parameter.convertFrom0to1(parameter.getDefaultValue());
}
} // namespace vesk::engine
