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
    slot.held.store(pack(legal, slot.live->load()));
}

float PlainValues::get(size_t index) const noexcept
{
    if (index >= slots.size() || slots[index].live == nullptr)
        return 0.0f;
    const auto& slot = slots[index];
    const float live = slot.live->load();
    const auto held = slot.held.load();
    if (static_cast<std::uint32_t>(held >> 32) != bitsOf(live))
        return live;
    return floatOf(static_cast<std::uint32_t>(held));
}
} // namespace vesk::engine
