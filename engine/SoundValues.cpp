#include "engine/SoundValues.h"

#include "engine/ParameterLayout.h"

#include <cmath>

namespace vesk::engine
{
ParameterValues SoundValues::defaults()
{
    ParameterValues values{};
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        values[i] = table[i].defaultValue;
    return values;
}

ParameterValues SoundValues::current(const juce::AudioProcessorValueTreeState& parameters)
{
    ParameterValues values{};
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (const auto* raw = parameters.getRawParameterValue(table[i].id))
            values[i] = raw->load();
    return values;
}

ParameterValues SoundValues::current(const PlainValues& held)
{
    ParameterValues values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = held.get(i);
    return values;
}

ParameterValues SoundValues::limited(ParameterValues values)
{
    // What the parameters will hold: a switch is off or on as the engine reads it, a note value a
    // whole index as the choice rounds it.
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        auto& v = values[i];
        v = std::isnan(v) ? row.defaultValue : juce::jlimit(row.start, row.end, v);
        if (row.kind == ParameterSpec::Kind::toggle)
            v = isOn(v) ? 1.0f : 0.0f;
        else if (row.kind == ParameterSpec::Kind::noteValue)
            v = std::floor(v + 0.5f);
    }
    return values;
}

bool SoundValues::differ(const ParameterValues& a, const ParameterValues& b)
{
    // The framework keeps values normalised: one back in its own units may differ from what was
    // set by a few float steps of the range, far below anything a control can move.
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].inPresets && std::abs(a[i] - b[i]) > 1.0e-5f * (table[i].end - table[i].start))
            return true;
    return false;
}

void SoundValues::apply(juce::AudioProcessorValueTreeState& parameters, const ParameterValues& values)
{
    const auto& table = parameterTable();
    const auto wanted = limited(values);
    for (size_t i = 0; i < table.size(); ++i)
    {
        if (!table[i].inPresets)
            continue;
        auto* parameter = parameters.getParameter(table[i].id);
        if (parameter == nullptr)
            continue;
        const float normalised = parameter->convertTo0to1(wanted[i]);
        if (parameter->getValue() == normalised)
            continue;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(normalised);
        parameter->endChangeGesture();
    }
}
} // namespace vesk::engine
