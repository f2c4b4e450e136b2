#include "Lv2Instance.h"

#include "ProcessorCreation.h"

#include <cstring>

namespace
{
LV2_URID_Map* findMap(const LV2_Feature* const* features)
{
    for (auto* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp((*feature)->URI, LV2_URID__map) == 0)
            return static_cast<LV2_URID_Map*>((*feature)->data);
    return nullptr;
}
} // namespace

std::unique_ptr<Lv2Instance> Lv2Instance::create(const LV2_Descriptor& framework, double sampleRate,
                                                 const char* bundlePath, const LV2_Feature* const* features)
{
    auto* map = findMap(features);
    if (map == nullptr)
        return nullptr;
    const ProcessorCreation creation;
    LV2_Handle inner = framework.instantiate(&framework, sampleRate, bundlePath, features);
    if (inner == nullptr)
        return nullptr;
    if (creation.created() == nullptr)
    {
        framework.cleanup(inner);
        return nullptr;
    }
    return std::unique_ptr<Lv2Instance>(new Lv2Instance(framework, inner, *creation.created(), *map));
}

Lv2Instance::Lv2Instance(const LV2_Descriptor& frameworkDescriptor, LV2_Handle frameworkHandle,
                         vesk::engine::DelayProcessor& p, LV2_URID_Map& map)
    : framework(frameworkDescriptor), inner(frameworkHandle), processor(p), messages(map, framework.URI),
      controlInPort(static_cast<uint32_t>(p.getTotalNumInputChannels() + p.getTotalNumOutputChannels())),
      controlOutPort(controlInPort + 1)
{
}

Lv2Instance::~Lv2Instance()
{
    framework.cleanup(inner);
}

void Lv2Instance::connect(uint32_t port, void* data)
{
    framework.connect_port(inner, port, data);
    if (port == controlInPort)
        controlIn = static_cast<const LV2_Atom_Sequence*>(data);
    else if (port == controlOutPort)
        controlOut = static_cast<LV2_Atom_Sequence*>(data);
}

void Lv2Instance::activate()
{
    framework.activate(inner);
    // The framework prepares its processor once, when it makes the instance. An instance that is
    // activated again starts as a new one prepared with its present values does: the line,
    // filters, envelopes and glides from silence, as the VST3 and the program do on a restart.
    const juce::ScopedLock lock(processor.getCallbackLock());
    processor.prepareToPlay(processor.getSampleRate(), processor.getBlockSize());
}

void Lv2Instance::run(uint32_t frames)
{
    // The host gives the output's room as its size; the framework then writes over it.
    const uint32_t room = controlOut != nullptr ? controlOut->atom.size : 0;
    framework.run(inner, frames);

    messages.read(controlIn, processor.plainValues, owed);
    if (announce.exchange(false))
        owed.set();
    if (controlOut == nullptr)
        return;
    messages.correct(controlOut, processor.plainValues);
    // The framework measures that room from the start of the buffer; so do the answers.
    if (room > sizeof(LV2_Atom))
        messages.answer(controlOut, room - static_cast<uint32_t>(sizeof(LV2_Atom)), processor.plainValues,
                        owed);
}

void Lv2Instance::deactivate()
{
    framework.deactivate(inner);
}
