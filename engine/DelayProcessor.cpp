#include "engine/DelayProcessor.h"

namespace vesk::engine
{
DelayProcessor::DelayProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, juce::Identifier("VESK"), createParameterLayout())
{
    auto raw = [this](const char* id) { return parameters.getRawParameterValue(id); };
    live = {raw(ParameterIds::sync),     raw(ParameterIds::time),     raw(ParameterIds::timems),
            raw(ParameterIds::offset),   raw(ParameterIds::feedback), raw(ParameterIds::mix),
            raw(ParameterIds::pingpong), raw(ParameterIds::lowcut),   raw(ParameterIds::highcut),
            raw(ParameterIds::drive),    raw(ParameterIds::mod),      raw(ParameterIds::duck),
            raw(ParameterIds::width)};

    loadMachineSettings();
}

DelayProcessor::~DelayProcessor() = default;

const juce::String DelayProcessor::getName() const
{
    return "VESK";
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
    return 1;
}

int DelayProcessor::getCurrentProgram()
{
    return 0;
}

void DelayProcessor::setCurrentProgram(int) {}

const juce::String DelayProcessor::getProgramName(int)
{
    // VST3 hosts see the single program as a program list, and validators reject an unnamed entry.
    return "Default";
}

void DelayProcessor::changeProgramName(int, const juce::String&) {}

void DelayProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // copyState flushes the live values into the tree under the parameter state's lock.
    const auto state = parameters.copyState();
    if (const auto xml = state.createXml())
        copyXmlToBinary(*xml, destData);
}

void DelayProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase(parameters.state.getType().toString()))
        return;

    // The framework gives a parameter without a child its default; a partial state should leave
    // it as it is, so the missing children are added with the current values first.
    auto state = juce::ValueTree::fromXml(*xml);
    for (auto* parameter : getParameters())
    {
        const auto& id = dynamic_cast<juce::AudioProcessorParameterWithID&>(*parameter).paramID;
        if (!state.getChildWithProperty("id", id).isValid())
        {
            juce::ValueTree child("PARAM");
            child.setProperty("id", id, nullptr);
            child.setProperty("value", parameters.getRawParameterValue(id)->load(), nullptr);
            state.appendChild(child, nullptr);
        }
    }
    parameters.replaceState(state);
}

bool DelayProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}
} // namespace vesk::engine
