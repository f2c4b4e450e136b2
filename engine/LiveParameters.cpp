/*
 * attach() copies each table row's default, range and live-value pointer into arrays sharing one
 * index, so that read() can refresh and limit the values without a lookup by ID.
 */
#include "engine/LiveParameters.h"

#include "engine/ParameterLayout.h"

#include <cmath>

namespace vesk::engine
{
void LiveParameters::attach(juce::AudioProcessorValueTreeState& state)
{
    const auto& table = parameterTable();
    for (size_t i = 0; i < sources.size(); ++i)
    {
        // Null for an ID that the state lacks; read() then skips the entry and its default stays.
        sources[i] = state.getRawParameterValue(table[i].id);
        values[i] = table[i].defaultValue;
        lowest[i] = table[i].start;
        highest[i] = table[i].end;
    }
}

float LiveParameters::sanitise(size_t index, float v, float previous) noexcept
{
    if (!std::isfinite(v))
        return previous;
    const auto& row = parameterTable()[index];
    return juce::jlimit(row.start, row.end, v);
}

const LiveParameters::Values& LiveParameters::read() noexcept
{
    // sanitise() without looking the ranges up each time.
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i] != nullptr)
        {
            // Relaxed order is enough, as each value is used on its own.
            const float v = sources[i]->load(std::memory_order_relaxed);
            if (std::isfinite(v))
                values[i] = juce::jlimit(lowest[i], highest[i], v);
        }
    return values;
}
} // namespace vesk::engine
