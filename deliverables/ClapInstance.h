#pragma once

#include "engine/DelayProcessor.h"

#include <clap/ext/params.h>
#include <clap/factory/plugin-factory.h>

#include <array>

// One instance of VESK.clap as the host sees it: the framework wrapper's plug-in (from
// clap-juce-extensions) behind a clap_plugin of VESK's own. It carries the wrapper's own data
// pointer, so every function the host calls on it is the wrapper's, but for the values: those the
// host sends in its units (events in a block or in a flush) are held as sent once the wrapper
// has set them, and what the host is told (a parameter's value, its text and default, the text
// typed into its field read back, the values sent back in a block or a flush) is the value as
// held, not as the framework's normalised round trip moves it.
class ClapInstance
{
public:
    // Makes the wrapper's plug-in with `framework`; nothing when it makes none.
    static const clap_plugin* create(const clap_plugin_factory& framework, const clap_host* host,
                                     const char* pluginId);

private:
    ClapInstance(const clap_plugin& wrapper, vesk::engine::DelayProcessor& processor);

    static ClapInstance& of(const clap_plugin* plugin);

    // The wrapper's functions that VESK's own go around.
    static bool init(const clap_plugin* plugin);
    static void destroy(const clap_plugin* plugin);
    static clap_process_status process(const clap_plugin* plugin, const clap_process* data);
    static const void* extension(const clap_plugin* plugin, const char* id);

    static bool paramInfo(const clap_plugin* plugin, uint32_t index, clap_param_info* info);
    static bool paramValue(const clap_plugin* plugin, clap_id id, double* value);
    static bool valueToText(const clap_plugin* plugin, clap_id id, double value, char* display,
                            uint32_t size);
    static bool textToValue(const clap_plugin* plugin, clap_id id, const char* display, double* value);
    static void flush(const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out);

    // The parameter's index in the processor, or PlainValues::size() for an ID of none.
    size_t indexOf(clap_id id) const noexcept;
    // After the wrapper has taken these events: the parameter values among them, held as sent.
    void holdSent(const clap_input_events* in) noexcept;

    class ToldValues;

    // The host's handle: the wrapper's plug-in with VESK's functions where they go around its own.
    struct Handle
    {
        clap_plugin plugin;
        ClapInstance* instance;
    };
    Handle handle;
    const clap_plugin wrapper;
    vesk::engine::DelayProcessor& processor;

    const clap_plugin_params* wrapperParams = nullptr;
    clap_plugin_params params{};
    // The CLAP id of each parameter, in the processor's order (known after init).
    std::array<clap_id, vesk::engine::PlainValues::size()> ids{};
};
