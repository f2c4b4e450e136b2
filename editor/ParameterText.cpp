/*
 * Turns parameter values into text with their unit, and typed text back into values. Reading first
 * tells a choice from a switch from a number, takes the text in that kind's way, and then limits
 * the result to the range; text that fits gives a value, other text nothing.
 */
#include "editor/ParameterText.h"

#include "engine/NoteValues.h"
#include "engine/ValueTexts.h"

namespace vesk::gui
{
juce::String ParameterText::of(const juce::RangedAudioParameter& parameter, float normalised)
{
    const auto text = parameter.getText(normalised, 0);
    const auto unit = parameter.getLabel();
    return unit.isEmpty() ? text : text + " " + unit;
}

std::optional<float> ParameterText::read(const juce::RangedAudioParameter& parameter,
                                         const juce::String& text)
{
    std::optional<float> plain;
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
    {
        // The note list has its own reader. Another list is matched without regard to case, and
        // its -1 for no match is dropped below.
        const auto index = choice->choices == engine::noteValueChoices()
                               ? engine::noteValueIndexFromText(text)
                               : std::optional<int>(choice->choices.indexOf(text.trim(), true));
        if (index && *index >= 0)
            plain = static_cast<float>(*index);
    }
    else if (dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr)
    {
        const auto word = text.trim().toLowerCase();
        if (word == "on" || word == "1" || word == "true" || word == "yes")
            plain = 1.0f;
        else if (word == "off" || word == "0" || word == "false" || word == "no")
            plain = 0.0f;
    }
    else
        plain = engine::ValueTexts::fromText(text, parameter.getLabel());

    if (!plain)
        return std::nullopt;
    // Out of range is limited, not refused: in a range of 0 to 100, 250 gives 100.
    const auto& range = parameter.getNormalisableRange();
    return juce::jlimit(range.start, range.end, *plain);
}
} // namespace vesk::gui
