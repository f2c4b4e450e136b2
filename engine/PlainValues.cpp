/*
 * Remembers, for each parameter, a plain value paired with the live value the framework made of
 * it, and hands the plain one back only while the live value is the same to the bit. hold() writes
 * the pair, told() tests it, and get() is told() for the present live value. A parameter must
 * therefore be set first and held afterwards, or the pair records the old live value.
 */
#include "engine/PlainValues.h"

#include "engine/ParameterLayout.h"

#include <cmath>
#include <cstring>

namespace vesk::engine
{
namespace
{
std::uint32_t bitsOf(float v) noexcept
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) noexcept
{
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The live value's bits fill the upper half and the plain value's the lower; told() splits the
// word the same way.
std::uint64_t pack(float plain, float live) noexcept
{
    return static_cast<std::uint64_t>(bitsOf(live)) << 32 | bitsOf(plain);
}
} // namespace

PlainValues::PlainValues(juce::AudioProcessorValueTreeState& state)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < slots.size(); ++i)
    {
        slots[i].parameter = state.getParameter(table[i].id);
        slots[i].live = state.getRawParameterValue(table[i].id);
        // Pairs the default with whatever is live now, so the parameters must still be at their
        // defaults here.
        holdDefault(i);
    }
}

void PlainValues::holdDefault(size_t index) noexcept
{
    if (index < slots.size())
        hold(index, parameterTable()[index].defaultValue);
}

void PlainValues::hold(size_t index, float plain) noexcept
{
    if (index >= slots.size())
        return;
    auto& slot = slots[index];
    if (slot.parameter == nullptr || slot.live == nullptr || !std::isfinite(plain))
        return;
    const auto legal = slot.parameter->getNormalisableRange().snapToLegalValue(plain);
    // For 300 ms the pair is 300 and 299.999969; once a knob makes the live value 450, told()
    // finds no match and gives 450.
    slot.held.store(pack(legal, slot.live->load()));
}

float PlainValues::get(size_t index) const noexcept
{
    if (index >= slots.size() || slots[index].live == nullptr)
        return 0.0f;
    return told(index, slots[index].live->load());
}

float PlainValues::told(size_t index, float live) const noexcept
{
    if (index >= slots.size())
        return live;
    // One load gives both halves of the same pair, whatever hold() stores meanwhile.
    const auto held = slots[index].held.load();
    if (static_cast<std::uint32_t>(held >> 32) != bitsOf(live))
        return live;
    return floatOf(static_cast<std::uint32_t>(held));
}

juce::String PlainValues::text(size_t index, float plain) const
{
    if (index >= slots.size() || slots[index].parameter == nullptr)
        return {};
    const auto& row = parameterTable()[index];
    if (row.kind == ParameterSpec::Kind::continuous)
        return row.text(plain);
    // A switch's or a note value's text names one of its steps, which the round trip keeps.
    const auto& p = *slots[index].parameter;
    return p.getText(p.convertTo0to1(plain), 0);
}

float PlainValues::valueFromText(size_t index, const juce::String& text) const
{
    if (index >= slots.size() || slots[index].parameter == nullptr)
        return 0.0f;
    const auto& p = *slots[index].parameter;
    const auto& row = parameterTable()[index];
    if (row.kind == ParameterSpec::Kind::continuous)
        return p.getNormalisableRange().snapToLegalValue(row.valueFromText(text));
    return p.convertFrom0to1(p.getValueForText(text));
}

// Matches by address, so a parameter of another instance gives size(), an index that hold()
// ignores.
size_t PlainValues::indexOf(const juce::AudioProcessorParameter& parameter) const noexcept
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].parameter == &parameter)
            return i;
    return slots.size();
}
} // namespace vesk::engine
