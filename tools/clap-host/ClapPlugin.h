#pragma once

#include "ClapEvents.h"
#include "ClapHost.h"
#include "ClapModule.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/tail.h>
#include <clap/plugin.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk::tools
{
struct ClapParameter
{
    clap_id id = CLAP_INVALID_ID;
    std::string name, module;
    double minimum = 0.0, maximum = 1.0, defaultValue = 0.0;
    clap_param_info_flags flags = 0;
    void* cookie = nullptr;
};

struct ClapAudioPort
{
    clap_id id = CLAP_INVALID_ID;
    std::string name, type;
    uint32_t channels = 0;
    uint32_t flags = 0;
};

// One instance of a CLAP plug-in, hosted as a DAW does it: parameters set before activation go
// through a flush, later ones as events inside the block they fall in; audio in blocks of at most
// the size given at activation, with the transport of a host rolling at one tempo; the state saved
// and loaded as the plug-in's byte stream; the editor created, shown and served from this thread.
// Throws ClapError.
class ClapPlugin
{
public:
    ClapPlugin(const ClapModule& module, const std::string& pluginId = {});
    ~ClapPlugin();
    ClapPlugin(const ClapPlugin&) = delete;
    ClapPlugin& operator=(const ClapPlugin&) = delete;

    const clap_plugin_descriptor& descriptor() const { return *plugin->desc; }
    const std::vector<ClapParameter>& parameters() const { return params; }
    const std::vector<ClapAudioPort>& audioPorts(bool input) const
    {
        return input ? inputPorts : outputPorts;
    }
    int audioChannels(bool input) const;

    // Whether the plug-in offers this extension (asked by its ID, as a host asks).
    bool implements(const char* extensionId) const;

    // A parameter by its CLAP id (decimal or 0x hex), by its name (ignoring case), or by the ID of
    // the framework parameter a clap-juce-extensions plug-in made it from (whose CLAP id is the
    // framework's 32-bit hash of that ID).
    const ClapParameter& findParameter(const std::string& name) const;
    // A value for it from text: a number in its range, or what the plug-in reads from the text.
    double valueFromText(const ClapParameter& parameter, const std::string& text) const;
    double value(const ClapParameter& parameter) const;
    std::string text(const ClapParameter& parameter, double value) const;

    // Before activation (or between blocks): sent with the next flush or block, at its start.
    // `frame` >= 0: sent inside the block that holds that frame, at that offset.
    void set(const ClapParameter& parameter, double value, int64_t frame = -1);

    // Rolling at this tempo from frame 0 in 4/4, or no transport at all.
    void setTempo(std::optional<double> bpm) { tempo = bpm; }

    void activate(double sampleRate, int maxBlockSize);
    void deactivate();
    bool isActive() const { return active; }
    // One block; a pointer per channel, through the ports in order. Activates first if needed.
    void process(const std::vector<const float*>& inputs, const std::vector<float*>& outputs, int frames);
    // Sends what is pending outside processing (the host's flush).
    void flush();
    // The plug-in's reset, as hosts call it on a jump of the transport.
    void reset();

    uint32_t latency() const;
    std::optional<uint32_t> tail() const;

    std::vector<char> saveState() const;
    void loadState(const std::vector<char>& bytes);

    // The editor, embedded in a window of the host's (`windowHandle`: an X11 window ID on Linux).
    bool guiSupports(const char* api) const;
    void guiCreate(const char* api, double scale);
    std::pair<uint32_t, uint32_t> guiSize() const;
    void guiSetParent(const char* api, std::uintptr_t windowHandle);
    void guiShow();
    void guiDestroy();

    // Serves the plug-in's timers, file descriptors and main-thread callbacks for this long.
    void serveMainThread(double milliseconds);

    ClapHost& hostSide() { return host; }
    int64_t framesProcessed() const { return frame; }
    const std::vector<clap_event_param_value>& valuesSentBack() const { return outputEvents.values; }

private:
    struct PendingValue
    {
        int64_t frame;
        const ClapParameter* parameter;
        double value;
    };

    template <typename Extension> const Extension* extension(const char* id) const
    {
        return static_cast<const Extension*>(plugin->get_extension(plugin, id));
    }
    void readPorts();
    void runCallbacks();

    ClapHost host;
    const clap_plugin* plugin = nullptr;
    bool initialised = false;
    const clap_plugin_params* paramsExt = nullptr;
    const clap_plugin_state* stateExt = nullptr;
    const clap_plugin_gui* guiExt = nullptr;

    std::vector<ClapParameter> params;
    std::vector<ClapAudioPort> inputPorts, outputPorts;
    std::vector<PendingValue> pending;
    std::optional<double> tempo;
    double rate = 0.0;
    int maxBlock = 0;
    bool active = false, processing = false, guiCreated = false;
    int64_t frame = 0;

    ClapInputEvents inputEvents;
    ClapOutputEvents outputEvents;
    std::vector<std::vector<float*>> channelPointers;
    std::vector<clap_audio_buffer> inputBuffers, outputBuffers;
};
} // namespace vesk::tools
