#include "engine/DelayProcessor.h"

// The framework's wrappers (VST3 and standalone) create every instance through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new DelayProcessor();
}
