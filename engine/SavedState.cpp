/*
 * Turns a saved block into optional parameter values without applying them. Size, magic and length
 * are checked before the text reaches the strict XML parser; its PARAM children are then matched
 * by id against parameterTable, which supplies ranges and defaults.
 */
#include "engine/SavedState.h"

#include "engine/ParameterLayout.h"
#include "settings/DecimalNumber.h"
#include "settings/StrictXml.h"

#include <cmath>

namespace vesk::engine
{
std::optional<SavedState::Values> SavedState::read(const void* data, int sizeInBytes)
{
    constexpr int header = 8;
    // The extra 1 leaves room for the closing zero byte after a text of full size.
    if (data == nullptr || sizeInBytes <= header ||
        static_cast<size_t>(sizeInBytes) > maxTextSize + header + 1)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != 0x21324356)
        return std::nullopt;
    const auto stored = juce::ByteOrder::littleEndianInt(bytes + 4);
    if (stored == 0 || stored > maxTextSize)
        return std::nullopt;

    // The shorter of the stored length and what follows the header; a zero byte ends it too.
    auto length = juce::jmin(static_cast<size_t>(stored), static_cast<size_t>(sizeInBytes - header));
    const char* text = bytes + header;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == 0)
        {
            length = i;
            break;
        }

    settings::StrictXml::Limits limits;
    limits.maxBytes = maxTextSize;
    limits.maxDepth = 4;
    limits.maxAttributes = 16;
    const auto root = settings::StrictXml::parse(text, length, limits);
    // The root tag matches in any letter case, but PARAM below must match exactly.
    if (root == nullptr || !root->getTagName().equalsIgnoreCase("VESK"))
        return std::nullopt;

    Values values;
    std::array<bool, ParameterIds::all.size()> seen{};
    const auto& table = parameterTable();
    for (auto* child : root->getChildIterator())
    {
        if (child->getTagName() != "PARAM")
            continue;
        const auto id = child->getStringAttribute("id");
        for (size_t i = 0; i < table.size(); ++i)
        {
            if (id != table[i].id || seen[i])
                continue;
            // Marked before the value is read, so an unreadable first entry still blocks later
            // duplicates.
            seen[i] = true;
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
} // namespace vesk::engine
