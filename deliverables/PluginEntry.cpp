#include "AudioStatusHook.h"
#include "HeldTempoPlayHead.h"
#include "ProcessorCreation.h"
#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"

namespace
{
// The processor as the framework's wrappers get it; in the LV2 plug-in it hears the host's tempo
// through a play head that keeps it between the host's transport messages.
class PluginProcessor final : public vesk::engine::DelayProcessor
{
public:
    void setPlayHead(juce::AudioPlayHead* newPlayHead) override
    {
        if (wrapperType != wrapperType_LV2)
        {
            DelayProcessor::setPlayHead(newPlayHead);
            return;
        }
        heldTempo.setHost(newPlayHead);
        DelayProcessor::setPlayHead(newPlayHead != nullptr ? &heldTempo : nullptr);
    }

private:
    HeldTempoPlayHead heldTempo;
};

vesk::gui::AudioStatus* audioStatus = nullptr; // message thread
} // namespace

void installAudioStatus(vesk::gui::AudioStatus* status)
{
    audioStatus = status;
}

// The framework's wrappers (VST3, LV2 and standalone) create every instance through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<PluginProcessor>();
    processor->setEditorFactory(
        [](vesk::engine::DelayProcessor& p) -> juce::AudioProcessorEditor*
        {
            auto* editor = new vesk::gui::DelayEditor(p);
            editor->setAudioStatus(audioStatus);
            return editor;
        });
    ProcessorCreation::announce(*processor);
    return processor.release();
}
