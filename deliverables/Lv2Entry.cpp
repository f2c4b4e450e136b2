// The LV2 library's two entry points. The framework's LV2 client is compiled with its descriptor
// functions renamed (see CMakeLists.txt); these wrap them. The plug-in's descriptor hands the
// instance's life (instantiate, connect_port, activate, run, deactivate, cleanup) and the state
// interface to Lv2Instance, which calls the framework's functions inside; everything else is the
// framework's. The UI's descriptor is the framework's, but for the instance it is given: the
// framework's editor reaches its instance directly, so it gets the framework's own.
#include "Lv2Instance.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <cstring>
#include <vector>

extern "C" const LV2_Descriptor* framework_lv2_descriptor(uint32_t index);
extern "C" const LV2UI_Descriptor* framework_lv2ui_descriptor(uint32_t index);

namespace
{
const LV2_Descriptor& framework()
{
    static const LV2_Descriptor* const descriptor = framework_lv2_descriptor(0);
    return *descriptor;
}

const LV2_State_Interface* frameworkState()
{
    static const auto* const state =
        static_cast<const LV2_State_Interface*>(framework().extension_data(LV2_STATE__interface));
    return state;
}

LV2_State_Status save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                      uint32_t flags, const LV2_Feature* const* features)
{
    return frameworkState()->save(Lv2Instance::of(instance).frameworkInstance(), store, handle, flags,
                                  features);
}

LV2_State_Status restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                         uint32_t flags, const LV2_Feature* const* features)
{
    auto& wrapper = Lv2Instance::of(instance);
    const auto status =
        frameworkState()->restore(wrapper.frameworkInstance(), retrieve, handle, flags, features);
    wrapper.stateRestored();
    return status;
}

const LV2_State_Interface stateInterface{save, restore};

const void* extensionData(const char* uri)
{
    if (std::strcmp(uri, LV2_STATE__interface) == 0)
        return frameworkState() != nullptr ? &stateInterface : nullptr;
    return framework().extension_data(uri);
}

const LV2_Descriptor descriptor{
    nullptr, // the framework's URI, filled in below
    [](const LV2_Descriptor*, double sampleRate, const char* bundlePath,
       const LV2_Feature* const* features) -> LV2_Handle
    { return Lv2Instance::create(framework(), sampleRate, bundlePath, features).release(); },
    [](LV2_Handle instance, uint32_t port, void* data) { Lv2Instance::of(instance).connect(port, data); },
    [](LV2_Handle instance) { Lv2Instance::of(instance).activate(); },
    [](LV2_Handle instance, uint32_t frames) { Lv2Instance::of(instance).run(frames); },
    [](LV2_Handle instance) { Lv2Instance::of(instance).deactivate(); },
    [](LV2_Handle instance) { delete &Lv2Instance::of(instance); },
    extensionData};

LV2UI_Handle instantiateUi(const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                           LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                           const LV2_Feature* const* features)
{
    const auto* ui = framework_lv2ui_descriptor(0);
    size_t count = 0;
    for (auto* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        ++count;
    std::vector<LV2_Feature> replaced;
    replaced.reserve(count); // the pointers into it stay valid
    std::vector<const LV2_Feature*> passed;
    for (size_t i = 0; i < count; ++i)
    {
        const auto* feature = features[i];
        if (std::strcmp(feature->URI, LV2_INSTANCE_ACCESS_URI) == 0 && feature->data != nullptr)
        {
            replaced.push_back({feature->URI, Lv2Instance::of(feature->data).frameworkInstance()});
            feature = &replaced.back();
        }
        passed.push_back(feature);
    }
    passed.push_back(nullptr);
    return ui->instantiate(ui, pluginUri, bundlePath, write, controller, widget, passed.data());
}
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    if (index != 0 || framework_lv2_descriptor(0) == nullptr)
        return nullptr;
    static const LV2_Descriptor wrapped = []
    {
        auto d = descriptor;
        d.URI = framework().URI;
        return d;
    }();
    return &wrapped;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    const auto* ui = framework_lv2ui_descriptor(index);
    if (index != 0 || ui == nullptr)
        return nullptr;
    static const LV2UI_Descriptor wrapped = [ui]
    {
        auto d = *ui;
        d.instantiate = instantiateUi;
        return d;
    }();
    return &wrapped;
}
