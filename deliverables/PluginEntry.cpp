#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"

// The framework's wrappers (VST3 and standalone) create every instance through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<vesk::engine::DelayProcessor>();
    processor->setEditorFactory([](vesk::engine::DelayProcessor& p) -> juce::AudioProcessorEditor*
                                { return new vesk::gui::DelayEditor(p); });
    return processor.release();
}
