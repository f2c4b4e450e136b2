/*
 * Builds the parameter set for a juce::AudioProcessorValueTreeState and holds the note-value
 * tables behind its `time` choice. The layout function combines the local range and parameter
 * helpers, so every parameter carries the same version hint. A raw `time` value then goes through
 * noteValueIndexFromRaw to an index, which selects both a label and a length in beats.
 */
#include "engine/Parameters.h"

#include <cmath>

namespace
{
// Skew that puts `centre` at the middle of the travel. The ratio is a float constant and the
// logarithms are single precision, so the stored factors match across builds.
float skewForCentre(float ratio)
{
    // JUCE maps a value to travel as ratio^skew, so this solves ratio^skew = 0.5. The ratio must
    // lie strictly between 0 and 1. For 299/1999 the skew is about 0.365.
    return std::log(0.5f) / std::log(ratio);
}

juce::NormalisableRange<float> linearRange(float start, float end)
{
    // Interval 0 means no snapping to steps, and skew 1 keeps the travel proportional.
    return {start, end, 0.0f, 1.0f, false};
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat(const char* id, const char* name,
                                                     juce::NormalisableRange<float> range, float def,
                                                     const char* label)
{
    return std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID{id, parameterVersionHint}, name, range, def,
        juce::AudioParameterFloatAttributes().withLabel(label));
}

std::unique_ptr<juce::AudioParameterBool> makeBool(const char* id, const char* name, bool def)
{
    return std::make_unique<juce::AudioParameterBool>(juce::ParameterID{id, parameterVersionHint}, name, def,
                                                      juce::AudioParameterBoolAttributes());
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The order of the add calls sets the host index, so it must match paramIds::all.
    layout.add(makeBool(paramIds::sync, "Sync", true));
    layout.add(std::make_unique<juce::AudioParameterChoice>(
        juce::ParameterID{paramIds::time, parameterVersionHint}, "Time (sync)", noteValueChoices(),
        defaultNoteValueIndex, juce::AudioParameterChoiceAttributes()));
    // The centre is 1 + 299 = 300 ms, so the default sits at the middle of the travel.
    layout.add(makeFloat(paramIds::timems, "Time (ms)",
                         {1.0f, 2000.0f, 0.0f, skewForCentre(299.0f / 1999.0f), false}, 300.0f, "ms"));
    layout.add(makeFloat(paramIds::offset, "Offset", linearRange(-50.0f, 50.0f), 0.0f, "%"));
    layout.add(makeFloat(paramIds::feedback, "Feedback", linearRange(0.0f, 100.0f), 40.0f, "%"));
    layout.add(makeFloat(paramIds::mix, "Mix", linearRange(0.0f, 100.0f), 30.0f, "%"));
    layout.add(makeBool(paramIds::pingpong, "Ping-Pong", false));
    // Here the centre, 20 + 180 = 200 Hz, differs from the default of 120 Hz.
    layout.add(makeFloat(paramIds::lowcut, "Low Cut",
                         {20.0f, 2000.0f, 0.0f, skewForCentre(180.0f / 1980.0f), false}, 120.0f, "Hz"));
    layout.add(makeFloat(paramIds::highcut, "High Cut",
                         {1000.0f, 20000.0f, 0.0f, skewForCentre(5000.0f / 19000.0f), false}, 7000.0f, "Hz"));
    layout.add(makeFloat(paramIds::drive, "Drive", linearRange(0.0f, 100.0f), 0.0f, "%"));
    layout.add(makeFloat(paramIds::mod, "Mod", linearRange(0.0f, 100.0f), 0.0f, "%"));
    layout.add(makeFloat(paramIds::duck, "Duck", linearRange(0.0f, 100.0f), 0.0f, "%"));
    layout.add(makeFloat(paramIds::width, "Width", linearRange(0.0f, 100.0f), 100.0f, "%"));

    return layout;
}

const juce::StringArray& noteValueChoices()
{
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const juce::StringArray choices{"1/32", "1/16T", "1/16", "1/16D", "1/8T", "1/8",
                                           "1/8D", "1/4T",  "1/4",  "1/4D",  "1/2",  "1/1"};
    return choices;
}

double noteValueBeats(int index)
{
    // Parallel to noteValueChoices, so an entry moved in one table must move in the other.
    static constexpr double beats[numNoteValues] = {0.125, 1.0 / 6.0, 0.25, 0.375, 1.0 / 3.0, 0.5,
                                                    0.75,  2.0 / 3.0, 1.0,  1.5,   2.0,       4.0};
    return beats[juce::jlimit(0, numNoteValues - 1, index)];
}

int noteValueIndexFromRaw(float rawValue)
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    const auto nearest = static_cast<int>(std::nearbyint(rawValue));
    // For example, 2.5 gives 2, 3.5 gives 4, and 11.6 rounds to 12 and is held at 11.
    return juce::jlimit(0, numNoteValues - 1, nearest);
}
