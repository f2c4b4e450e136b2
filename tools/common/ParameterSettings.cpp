/*
 * Turns text such as a --set value into a parameter's own units, then into the 0 to 1 form the
 * host side uses. Reading and checking happen first and throw ToolError through fail, so a
 * rejected text leaves the parameter as it was. The help listing is built from the engine's
 * parameter table instead of a live state, so it needs no processor.
 */
#include "ParameterSettings.h"

#include "NumberText.h"
#include "ToolError.h"
#include "engine/ParameterLayout.h"
#include "engine/ValueTexts.h"

#include <cmath>
#include <optional>

namespace vesk::tools
{
namespace
{
juce::String knownIds()
{
    juce::StringArray ids;
    for (auto* id : engine::ParameterIds::all)
        ids.add(id);
    return ids.joinIntoString(", ");
}

// Labels are tried first, ignoring case, so a text that matches one is never read as an index.
float choiceIndex(const juce::AudioParameterChoice& choice, const juce::String& id, const juce::String& text)
{
    const int byLabel = choice.choices.indexOf(text, true);
    if (byLabel >= 0)
        return static_cast<float>(byLabel);

    const auto number = parseNumberText(text);
    // The value must be a whole index: with 12 choices, 11 passes while 2.5, -1 and 12 are
    // refused.
    if (!number || *number != std::floor(*number) || *number < 0 || *number >= choice.choices.size())
        fail("--set " + id + " takes an index 0-" + juce::String(choice.choices.size() - 1) + " or one of " +
             choice.choices.joinIntoString(" ") + ", not '" + text + "'");
    return static_cast<float>(*number);
}

float boolValue(const juce::String& id, const juce::String& text)
{
    const auto lower = text.toLowerCase();
    if (lower == "1" || lower == "on" || lower == "true")
        return 1.0f;
    if (lower == "0" || lower == "off" || lower == "false")
        return 0.0f;
    // No return is needed after this, as fail never comes back.
    fail("--set " + id + " takes 0 or 1, not '" + text + "'");
}
} // namespace

float plainValueFromText(juce::AudioProcessorValueTreeState& state, const juce::String& id,
                         const juce::String& valueText)
{
    auto* parameter = state.getParameter(id);
    if (parameter == nullptr)
        fail("unknown parameter '" + id + "' (known: " + knownIds() + ")");

    // Choices and switches are picked out by type before the general case, because their texts are
    // labels, indices or on/off words rather than a quantity with a unit.
    float plain = 0.0f;
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameter))
        plain = choiceIndex(*choice, id, valueText);
    else if (dynamic_cast<juce::AudioParameterBool*>(parameter) != nullptr)
        plain = boolValue(id, valueText);
    else
    {
        // Read as the parameter reads a host's typed text: "300", "300 ms", "0.3 s", "7 kHz".
        const auto range = parameter->getNormalisableRange();
        const auto unit = parameter->getLabel();
        const auto number = engine::ValueTexts::fromText(valueText, unit);
        if (!number)
            fail("--set " + id + " takes a number" +
                 (unit.isEmpty() ? "" : ", in " + unit + " or with its unit") + ", not '" + valueText + "'");
        // A value outside the range is an error instead of being pulled to the nearest limit, so a
        // mistyped setting doesn't go unnoticed. Both ends are allowed.
        if (*number < range.start || *number > range.end)
            fail("--set " + id + " is out of range: " + valueText + " (allowed " + juce::String(range.start) +
                 " to " + juce::String(range.end) + " " + unit + ")");
        plain = *number;
    }
    return plain;
}

void applyParameterSetting(juce::AudioProcessorValueTreeState& state, const juce::String& id,
                           const juce::String& valueText)
{
    setPlainValue(state, id, plainValueFromText(state, id, valueText));
}

// The parameter takes normalised values, so the plain one is converted first: index 3 of 12
// choices becomes 3/11, about 0.27. An unknown ID asserts in debug builds and is otherwise
// ignored, unlike the text route, which throws.
void setPlainValue(juce::AudioProcessorValueTreeState& state, const juce::String& id, float plainValue)
{
    auto* parameter = state.getParameter(id);
    jassert(parameter != nullptr);
    if (parameter != nullptr)
        parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
}

juce::String describeParameters()
{
    auto number = [](float v) { return juce::String(v); };
    juce::String text;
    for (const auto& p : engine::parameterTable())
    {
        juce::String values, byDefault;
        switch (p.kind)
        {
        case engine::ParameterSpec::Kind::toggle:
            values = "0 or 1";
            // The default is stored as a number, so anything above 0.5 is shown as on.
            byDefault = p.defaultValue > 0.5f ? "1" : "0";
            break;
        case engine::ParameterSpec::Kind::noteValue:
            values = "0-" + juce::String(engine::numNoteValues - 1) + " or " +
                     engine::noteValueChoices().joinIntoString(" ");
            byDefault = engine::noteValueChoices()[engine::defaultNoteValueIndex];
            break;
        case engine::ParameterSpec::Kind::continuous:
            values = number(p.start) + " to " + number(p.end) + " " + p.label;
            byDefault = number(p.defaultValue);
            break;
        }
        // Pads the ID to 10 characters to line up the values; a longer ID is kept whole and shifts
        // its line.
        text << "  " << juce::String(p.id).paddedRight(' ', 10) << values << " (default " << byDefault
             << ")\n";
    }
    return text;
}
} // namespace vesk::tools
