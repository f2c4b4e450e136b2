#pragma once

#include "engine/EditHistory.h"
#include "engine/FactoryPresets.h"
#include "engine/LiveParameters.h"
#include "engine/OwnTempo.h"
#include "engine/ParameterLayout.h"
#include "engine/PeakHold.h"
#include "engine/PlainValues.h"
#include "engine/SavedState.h"
#include "engine/SignalPath.h"
#include "engine/TapTempo.h"
#include "engine/TempoSource.h"
#include "settings/Identity.h"
#include "settings/MachineSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace vesk::engine
{
// The one audio processor of VESK, hosted unchanged by the framework's VST3 and LV2 wrappers, the
// CLAP wrapper (the LV2 and CLAP ones behind a thin layer of VESK's own) and the standalone
// program. prepareToPlay / processBlock read the parameters and the tempo and publish what the
// editor shows; the sound itself is the SignalPath.
class DelayProcessor : public juce::AudioProcessor
{
public:
    DelayProcessor();
    ~DelayProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    // A host's reset between blocks (CLAP's; the VST3 wrapper's when processing stops): the
    // delay starts from silence as after prepareToPlay, without allocating.
    void reset() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState parameters;
    // The values in their own units as a host, a state or the editor gave them: what the state
    // holds and what a host that speaks plain units (LV2, CLAP) is told.
    PlainValues plainValues{parameters};

    // The editor's undo history, one per instance, kept while the editor is closed. It holds
    // the values the editor sets in their own units.
    EditHistory editHistory{plainValues};

    // Presets and the A/B compare (the factory bank is the hosts' program list). Each change of
    // the parameters is one host gesture per parameter, and the engine glides to the new values;
    // the host is told that the program and the state beside the parameters changed. Message
    // thread, like the state calls they share a lock with.
    Preset currentPreset() const;
    bool isPresetChanged() const;
    void loadPreset(const Preset& preset);
    // Leaves the parameters as they are; the sound now comes from `preset` (saved, renamed ...).
    void relabelPreset(const Preset& preset);
    SoundSlots::Slot activeSlot() const;
    void selectSlot(SoundSlots::Slot slot);
    void copySlot(SoundSlots::Slot from, SoundSlots::Slot to);
    // What the slots hold beside the parameters, and putting it back (the editor's undo).
    SoundSlots::Memory slotMemory() const;
    void recallSlots(const SoundSlots::Memory& memory);

    // Machine settings (window scale and tooltips, per computer, not per project); message
    // thread only. The constructor loads them, last; the settings panel saves them.
    settings::MachineSettings machineSettings;
    void loadMachineSettings() { machineSettings.load(); }
    void saveMachineSettings() { machineSettings.save(); }

    // The editor belongs to the layer above the engine, which installs how to make one (the
    // deliverables do, for every instance they create). Without a factory there is no editor.
    using EditorFactory = std::function<juce::AudioProcessorEditor*(DelayProcessor&)>;
    void setEditorFactory(EditorFactory factory) { editorFactory = std::move(factory); }

    // The lane set the signal path runs on (the widest available by default); the tests run the
    // others beside it. Not while audio runs.
    void setLaneSet(LaneSet set) noexcept { signalPath.setLaneSet(set); }
    LaneSet getLaneSet() const noexcept { return signalPath.getLaneSet(); }

    // The saturator oversampled, so that its harmonics do not fold back (off by default: the plain
    // saturator is the design's sound). A choice of this instance, kept in its saved state; the
    // audio thread takes it at the next block, and the change fades in without a click.
    void setHighQualitySaturation(bool on) noexcept
    {
        highQualitySaturation.store(on, std::memory_order_relaxed);
    }
    bool isHighQualitySaturation() const noexcept
    {
        return highQualitySaturation.load(std::memory_order_relaxed);
    }

    // Published for the editor by the audio thread, one 32-bit atomic each. The peaks hold the
    // largest block peak until the editor takes them (PeakHold).
    std::atomic<float> inputPeaks[2]{{0.0f}, {0.0f}};
    std::atomic<float> outputPeaks[2]{{0.0f}, {0.0f}};
    std::atomic<float> displayBpm{150.0f};
    std::atomic<TempoSource> displayTempoSource{TempoSource::fallback};
    std::atomic<float> displayDelayMs{400.0f};
    std::atomic<float> onsetLevel{0.0f};
    std::atomic<int> onsetCount{0};
    // Blocks processed so far: the editor tells from it whether the published values are live.
    std::atomic<int> blocksProcessed{0};

    static constexpr double fallbackBpm = 150.0;

    // A host tempo is used only strictly between these; otherwise VESK's own tempo applies.
    static constexpr double slowestTempo = OwnTempo::slowest;
    static constexpr double fastestTempo = OwnTempo::fastest;
    static bool isUsableTempo(double bpm) noexcept { return OwnTempo::isUsable(bpm); }

    // The tempo without a host: the fallback until the user taps or types one. Saved with the
    // state. The taps that make it (or, with SYNC off, the free time) are the editor's to give.
    OwnTempo ownTempo;
    TapTempo tapTempo; // message thread

    // The tempo a block would take now, and from where: the host's when it sends a usable one.
    struct Tempo
    {
        double bpm;
        TempoSource source;
    };
    Tempo currentTempo() const;

private:
    // The state calls and the preset calls, whole: a host may load and save from different threads.
    juce::CriticalSection stateLock;
    SoundSlots slots{parameters, plainValues};
    void tellHostTheSoundMoved(int programBefore);
    void holdPlain(const std::optional<ParameterValues>& sound);
    const juce::Identifier stateType{Identity::stateTag};
    BlockSettings blockSettings(const LiveParameters::Values& values, double bpm, int numChannels) const;

    // Signal-processing state, re-initialised by every prepareToPlay.
    SignalPath signalPath{onsetLevel, onsetCount};

    // Live parameter values (the framework's atomics), read once per block.
    LiveParameters live;

    EditorFactory editorFactory;
    std::atomic<bool> highQualitySaturation{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DelayProcessor)
};
} // namespace vesk::engine
