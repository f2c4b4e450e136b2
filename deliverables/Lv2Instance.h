#pragma once

#include "Lv2ParameterMessages.h"
#include "engine/DelayProcessor.h"

#include <lv2/core/lv2.h>

#include <atomic>
#include <memory>

// One instance of VESK.lv2 as the host sees it: the framework's instance inside, with what the
// framework's LV2 client leaves out around it. Re-activation starts from silence; a host that
// asks for the parameters' values (patch:Get) is answered in the same run; every value a host
// sends in its units is kept as sent; and the host is told every value after the instance is made
// and after a state is restored, without asking.
class Lv2Instance
{
public:
    // Makes the framework's instance with the host's features; nothing when the framework makes
    // none (the host lacks a feature it needs).
    static std::unique_ptr<Lv2Instance> create(const LV2_Descriptor& framework, double sampleRate,
                                               const char* bundlePath, const LV2_Feature* const* features);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    static Lv2Instance& of(LV2_Handle handle) { return *static_cast<Lv2Instance*>(handle); }
    LV2_Handle frameworkInstance() const { return inner; }

    void connect(uint32_t port, void* data);
    void activate();
    void run(uint32_t frames);
    void deactivate();

    // After the framework restored a state: the host is told every value with the next run.
    void stateRestored() { announce.store(true); }

private:
    Lv2Instance(const LV2_Descriptor& framework, LV2_Handle inner, vesk::engine::DelayProcessor& processor,
                LV2_URID_Map& map);

    const LV2_Descriptor& framework;
    LV2_Handle inner;
    vesk::engine::DelayProcessor& processor;
    Lv2ParameterMessages messages;

    // The control ports, where the framework numbers them: after the audio inputs and outputs.
    const uint32_t controlInPort, controlOutPort;
    const LV2_Atom_Sequence* controlIn = nullptr;
    LV2_Atom_Sequence* controlOut = nullptr;

    // Values the host asked for and has not been told yet (audio thread only).
    Lv2ParameterMessages::Selection owed;
    std::atomic<bool> announce{true};
};
