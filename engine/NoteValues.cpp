/*
 * Translates between a note value's index, label, length in beats and raw parameter value, using
 * two parallel tables whose shared order defines the index.
 */
#include "engine/NoteValues.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace vesk::engine
{
const juce::StringArray& noteValueChoices()
{
    static const juce::StringArray choices{"1/32", "1/16T", "1/16", "1/16D", "1/8T", "1/8",
                                           "1/8D", "1/4T",  "1/4",  "1/4D",  "1/2",  "1/1"};
    return choices;
}

double noteValueBeats(int index)
{
    // In the order of the labels; a dotted value lasts 1.5 times its plain one, so 1/8D is 0.5 *
    // 1.5 = 0.75.
    static constexpr double beats[numNoteValues] = {0.125, 1.0 / 6.0, 0.25, 0.375, 1.0 / 3.0, 0.5,
                                                    0.75,  2.0 / 3.0, 1.0,  1.5,   2.0,       4.0};
    return beats[juce::jlimit(0, numNoteValues - 1, index)];
}

std::optional<int> noteValueIndexFromText(const juce::String& text)
{
    auto compact = text.removeCharacters(" \t").toUpperCase();
    // By now "1/8 dotted" reads 1/8DOTTED, which becomes the label 1/8D.
    for (const auto& [word, mark] : {std::pair{"DOTTED", "D"}, std::pair{"TRIPLET", "T"}})
        if (compact.endsWith(word))
            compact = compact.dropLastCharacters(static_cast<int>(std::strlen(word))) + mark;
    const int index = noteValueChoices().indexOf(compact);
    if (index < 0)
        return std::nullopt;
    return index;
}

int noteValueIndexFromRaw(float rawValue)
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    const auto nearest = static_cast<int>(std::nearbyint(rawValue));
    // A raw 2.5 gives 2, 3.5 gives 4, and 12 is limited to 11.
    return juce::jlimit(0, numNoteValues - 1, nearest);
}
} // namespace vesk::engine
