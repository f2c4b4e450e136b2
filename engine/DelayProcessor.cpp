#include "engine/DelayProcessor.h"

#include "engine/DelayTime.h"

#include <cmath>

namespace vesk::engine
{
DelayProcessor::DelayProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, juce::Identifier(Identity::stateTag), createParameterLayout())
{
    live.attach(parameters);

    loadMachineSettings();
}

DelayProcessor::~DelayProcessor() = default;

const juce::String DelayProcessor::getName() const
{
    return Identity::name;
}

void DelayProcessor::prepareToPlay(double newSampleRate, int)
{
    // A rate outside the supported range leaves the path unprepared: audio passes unchanged.
    const auto& values = live.read();
    signalPath.prepare(newSampleRate, values[ParameterIndex::feedback] * 0.01f,
                       values[ParameterIndex::mix] * 0.01f);
}

void DelayProcessor::reset()
{
    const auto& values = live.read();
    signalPath.restart(values[ParameterIndex::feedback] * 0.01f, values[ParameterIndex::mix] * 0.01f);
}

DelayProcessor::Tempo DelayProcessor::currentTempo() const
{
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                if (isUsableTempo(*bpm))
                    return {*bpm, TempoSource::host};
    const auto own = ownTempo.get();
    if (own.source == OwnTempo::Source::none)
        return {fallbackBpm, TempoSource::fallback};
    return {own.bpm, OwnTempo::sourceOf(own)};
}

BlockSettings DelayProcessor::blockSettings(const LiveParameters::Values& v, double bpm,
                                            int numChannels) const
{
    // The editor shows the same figure before audio runs: one formula for both.
    const double rate = signalPath.getSampleRate();
    BlockSettings s;
    s.delayL = leftDelaySamples(isOn(v[ParameterIndex::sync]), noteValueIndexFromRaw(v[ParameterIndex::time]),
                                v[ParameterIndex::timems], bpm, rate);
    s.delayR = limitDelaySamples(s.delayL * (1.0 + v[ParameterIndex::offset] * 0.01), rate);
    s.feedback = v[ParameterIndex::feedback] * 0.01f;
    s.mix = v[ParameterIndex::mix] * 0.01f;
    s.pingPong = isOn(v[ParameterIndex::pingpong]) && numChannels == 2;
    s.lowCut = v[ParameterIndex::lowcut];
    s.highCut = v[ParameterIndex::highcut];
    s.drive = v[ParameterIndex::drive];
    s.mod = v[ParameterIndex::mod];
    s.duck = v[ParameterIndex::duck];
    s.width = v[ParameterIndex::width];
    s.dry = isOn(v[ParameterIndex::dry]);
    s.highQualitySaturation = isHighQualitySaturation();
    return s;
}

void DelayProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = juce::jmin(buffer.getNumChannels(), 2);
    if (numSamples == 0 || numChannels == 0 || !signalPath.isPrepared())
        return;

    for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
        buffer.clear(ch, 0, numSamples);

    const auto tempo = currentTempo();
    const auto settings = blockSettings(live.read(), tempo.bpm, numChannels);
    // Only the editor reads these, each on its own: no order with anything else is needed.
    displayBpm.store(static_cast<float>(tempo.bpm), std::memory_order_relaxed);
    displayTempoSource.store(tempo.source, std::memory_order_relaxed);
    displayDelayMs.store(static_cast<float>(settings.delayL / signalPath.getSampleRate() * 1000.0),
                         std::memory_order_relaxed);

    const auto peaks = signalPath.process(buffer, numChannels, settings);
    PeakHold::raise(inputPeaks[0], peaks.input[0]);
    PeakHold::raise(inputPeaks[1], peaks.input[1]);
    PeakHold::raise(outputPeaks[0], peaks.output[0]);
    PeakHold::raise(outputPeaks[1], peaks.output[1]);
    // The audio thread is the only writer: no locked increment needed.
    blocksProcessed.store(blocksProcessed.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void DelayProcessor::releaseResources()
{
    // The line stays allocated so that resuming does not allocate.
}

double DelayProcessor::getTailLengthSeconds() const
{
    return 10.0;
}

bool DelayProcessor::acceptsMidi() const
{
    return false;
}

bool DelayProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* DelayProcessor::createEditor()
{
    return editorFactory ? editorFactory(*this) : nullptr;
}

bool DelayProcessor::hasEditor() const
{
    return editorFactory != nullptr;
}

int DelayProcessor::getNumPrograms()
{
    return static_cast<int>(factoryPresets().size());
}

int DelayProcessor::getCurrentProgram()
{
    // The factory preset the sound came from; a user preset is not in the list, and the host then
    // shows the first program.
    const juce::ScopedLock lock(stateLock);
    const auto& preset = slots.preset();
    return preset.source == Preset::Source::factory ? juce::jmax(0, findFactoryPreset(preset.name)) : 0;
}

void DelayProcessor::setCurrentProgram(int index)
{
    // The host chose it and knows: only the editor's own choices are announced to the host.
    const auto& bank = factoryPresets();
    if (index < 0 || static_cast<size_t>(index) >= bank.size())
        return;
    const juce::ScopedLock lock(stateLock);
    holdPlain(slots.load(bank[static_cast<size_t>(index)].preset()));
}

const juce::String DelayProcessor::getProgramName(int index)
{
    const auto& bank = factoryPresets();
    return index >= 0 && static_cast<size_t>(index) < bank.size() ? bank[static_cast<size_t>(index)].name
                                                                  : juce::String();
}

void DelayProcessor::changeProgramName(int, const juce::String&)
{
    // The factory names are fixed: hosts and projects know the programs by them.
}

Preset DelayProcessor::currentPreset() const
{
    const juce::ScopedLock lock(stateLock);
    return slots.preset();
}

bool DelayProcessor::isPresetChanged() const
{
    const juce::ScopedLock lock(stateLock);
    return slots.isChanged();
}

void DelayProcessor::loadPreset(const Preset& preset)
{
    const juce::ScopedLock lock(stateLock);
    const int before = getCurrentProgram();
    holdPlain(slots.load(preset));
    tellHostTheSoundMoved(before);
}

void DelayProcessor::relabelPreset(const Preset& preset)
{
    const juce::ScopedLock lock(stateLock);
    const int before = getCurrentProgram();
    slots.relabel(preset);
    tellHostTheSoundMoved(before);
}

SoundSlots::Slot DelayProcessor::activeSlot() const
{
    const juce::ScopedLock lock(stateLock);
    return slots.active();
}

void DelayProcessor::selectSlot(SoundSlots::Slot slot)
{
    const juce::ScopedLock lock(stateLock);
    const int before = getCurrentProgram();
    holdPlain(slots.select(slot));
    tellHostTheSoundMoved(before);
}

void DelayProcessor::copySlot(SoundSlots::Slot from, SoundSlots::Slot to)
{
    const juce::ScopedLock lock(stateLock);
    const int before = getCurrentProgram();
    holdPlain(slots.copy(from, to));
    tellHostTheSoundMoved(before);
}

SoundSlots::Memory DelayProcessor::slotMemory() const
{
    const juce::ScopedLock lock(stateLock);
    return slots.remember();
}

void DelayProcessor::recallSlots(const SoundSlots::Memory& memory)
{
    const juce::ScopedLock lock(stateLock);
    const int before = getCurrentProgram();
    slots.recall(memory);
    tellHostTheSoundMoved(before);
}

void DelayProcessor::holdPlain(const std::optional<ParameterValues>& sound)
{
    // The parameters took the sound through their normalised form: its own figures are the ones
    // kept and saved (300 ms, not 299.99997).
    if (!sound)
        return;
    const auto& table = parameterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].inPresets)
            plainValues.hold(i, (*sound)[i]);
}

void DelayProcessor::tellHostTheSoundMoved(int programBefore)
{
    // The preset and the slots are state beside the parameters: the host's project must be saved
    // again, and its program display follow.
    updateHostDisplay(
        juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged(true).withProgramChanged(
            getCurrentProgram() != programBefore));
}

void DelayProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock(stateLock);
    SavedState::write(parameters.copyState(), plainValues, slots, ownTempo, {isHighQualitySaturation()},
                      destData);
}

void DelayProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // A damaged block changes nothing; otherwise the new tree holds exactly one PARAM per
    // parameter: what the block says, or the current value where it says nothing usable.
    const juce::ScopedLock lock(stateLock);
    const auto contents = SavedState::read(data, sizeInBytes);
    if (!contents)
        return;
    if (contents->tempo)
        ownTempo.restore(*contents->tempo);

    juce::ValueTree state(stateType);
    std::array<float, ParameterIds::all.size()> plain{};
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
    {
        const auto* id = ParameterIds::all[i];
        const auto held = plainValues.get(i);
        plain[i] = contents->values[i].value_or(held);
        // A parameter that holds the state's value already is left as it is.
        const auto value = plain[i] == held ? parameters.getRawParameterValue(id)->load() : plain[i];
        juce::ValueTree child("PARAM");
        child.setProperty("id", id, nullptr);
        child.setProperty("value", value, nullptr);
        state.appendChild(child, nullptr);
    }
    parameters.replaceState(state);
    // The framework has converted them; the state's own figures are the ones kept and saved.
    for (size_t i = 0; i < plain.size(); ++i)
        plainValues.hold(i, plain[i]);
    setHighQualitySaturation(contents->options.highQualitySaturation);

    slots.restore(contents->preset, contents->active, contents->inactive);
}

bool DelayProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}
} // namespace vesk::engine
