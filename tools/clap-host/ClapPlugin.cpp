/*
 * Drives one plug-in instance through its CLAP life: create, init, activate, process, deactivate,
 * destroy. Parameter values are queued by set() in `pending` and leave it through flush() or
 * process(), which compare their times with `frame`, the position that each processed block moves
 * on. The plug-in's own requests collect in the ClapHost and are served by runCallbacks, which
 * runs after calls that may have caused some. Activation must come before process(), and guiCreate
 * before the other editor calls that need a window. Failures are reported as ClapError.
 */
#include "ClapPlugin.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if !JUCE_WINDOWS
#include <poll.h>
#endif

namespace vesk::tools
{
namespace
{
// A port type may be null, and a std::string must not be built from a null pointer.
std::string portType(const char* type)
{
    return type != nullptr ? std::string(type) : std::string();
}
} // namespace

ClapPlugin::ClapPlugin(const ClapModule& module, const std::string& pluginId)
{
    const auto& wanted = module.descriptor(pluginId);
    const auto& factory = module.factory();
    plugin = factory.create_plugin(&factory, host.get(), wanted.id);
    if (plugin == nullptr)
        throw ClapError(std::string("the factory made no instance of ") + wanted.id);
    // A throwing constructor never reaches ~ClapPlugin, so the instance has to be destroyed here.
    if (!plugin->init(plugin))
    {
        plugin->destroy(plugin);
        throw ClapError(std::string(wanted.id) + " failed to initialise");
    }
    initialised = true;
    // Looked up only after init, as CLAP requires. A null pointer means the plug-in lacks the
    // extension, so the users of these three test for it.
    paramsExt = extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    stateExt = extension<clap_plugin_state>(CLAP_EXT_STATE);
    guiExt = extension<clap_plugin_gui>(CLAP_EXT_GUI);

    if (paramsExt != nullptr)
    {
        const auto count = paramsExt->count(plugin);
        for (uint32_t i = 0; i < count; ++i)
        {
            // Parameters without info are left out, so a position in `params` need not be the
            // plug-in's own index; calls to the plug-in use the ID instead.
            clap_param_info info{};
            if (!paramsExt->get_info(plugin, i, &info))
                continue;
            ClapParameter p;
            p.id = info.id;
            p.name = info.name;
            p.module = info.module;
            p.minimum = info.min_value;
            p.maximum = info.max_value;
            p.defaultValue = info.default_value;
            p.flags = info.flags;
            // The plug-in's own pointer, handed back with every value event for this parameter.
            p.cookie = info.cookie;
            params.push_back(p);
        }
    }
    readPorts();
}

ClapPlugin::~ClapPlugin()
{
    // The editor goes first, then the audio side, then the instance, since both need a living
    // plug-in. Each of the first two returns at once if there is nothing to undo.
    guiDestroy();
    deactivate();
    plugin->destroy(plugin);
}

void ClapPlugin::readPorts()
{
    const auto* ports = extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    if (ports == nullptr)
        return;
    // Inputs and outputs are separate lists, each in the plug-in's port order; process() lays out
    // its channels in that same order.
    for (const bool input : {true, false})
    {
        auto& list = input ? inputPorts : outputPorts;
        const auto count = ports->count(plugin, input);
        for (uint32_t i = 0; i < count; ++i)
        {
            clap_audio_port_info info{};
            if (!ports->get(plugin, i, input, &info))
                continue;
            list.push_back({info.id, info.name, portType(info.port_type), info.channel_count, info.flags});
        }
    }
}

// The sum over the ports of one direction: a stereo main input with a mono side-chain gives 3,
// which is how many input pointers process() then expects.
int ClapPlugin::audioChannels(bool input) const
{
    int n = 0;
    for (const auto& port : audioPorts(input))
        n += static_cast<int>(port.channels);
    return n;
}

bool ClapPlugin::implements(const char* extensionId) const
{
    return plugin->get_extension(plugin, extensionId) != nullptr;
}

// Tries three readings in turn: a numeric ID, the displayed name without regard to case, then the
// hash of the text as an ID. A number that matches no ID, such as "10", still goes on to the
// names. The reference points into `params`, so it lives as long as this object.
const ClapParameter& ClapPlugin::findParameter(const std::string& name) const
{
    const juce::String text(name);
    // "0x1F" is read as 31, while "0x" alone has no digits and is treated as a name.
    const bool isHex = text.startsWithIgnoreCase("0x") && text.length() > 2 &&
                       text.substring(2).containsOnly("0123456789abcdefABCDEF");
    const bool isDecimal = text.isNotEmpty() && text.containsOnly("0123456789");
    if (isHex || isDecimal)
    {
        const auto id =
            static_cast<clap_id>(isHex ? text.substring(2).getHexValue64() : text.getLargeIntValue());
        for (const auto& p : params)
            if (p.id == id)
                return p;
    }
    for (const auto& p : params)
        if (text.equalsIgnoreCase(juce::String::fromUTF8(p.name.c_str())))
            return p;
    // hashCode gives a signed int; the cast wraps a negative hash into the unsigned ID range, so
    // -1 becomes 4294967295.
    const auto derived = static_cast<clap_id>(text.hashCode());
    for (const auto& p : params)
        if (p.id == derived)
            return p;
    throw ClapError("the plug-in has no parameter '" + name + "'");
}

double ClapPlugin::valueFromText(const ClapParameter& parameter, const std::string& text) const
{
    // A number is taken as the parameter's plain value, both limits included. Text that is no
    // number, such as the name of a choice, is left to the plug-in to convert.
    if (const auto number = parseNumberText(juce::String(text)))
    {
        if (*number < parameter.minimum || *number > parameter.maximum)
            throw ClapError(parameter.name + " takes " + juce::String(parameter.minimum).toStdString() +
                            " to " + juce::String(parameter.maximum).toStdString() + ", not " + text);
        return *number;
    }
    double value = 0.0;
    if (paramsExt == nullptr || !paramsExt->text_to_value(plugin, parameter.id, text.c_str(), &value))
        throw ClapError(parameter.name + " has no value '" + text + "'");
    return value;
}

double ClapPlugin::value(const ClapParameter& parameter) const
{
    double v = 0.0;
    if (paramsExt == nullptr || !paramsExt->get_value(plugin, parameter.id, &v))
        throw ClapError("the plug-in gave no value for " + parameter.name);
    return v;
}

std::string ClapPlugin::text(const ClapParameter& parameter, double v) const
{
    char display[256] = {};
    if (paramsExt == nullptr || !paramsExt->value_to_text(plugin, parameter.id, v, display, sizeof display))
        return {};
    // Ends the string even if the plug-in filled all 256 bytes, which leaves 255 characters of
    // text.
    display[sizeof display - 1] = '\0';
    return display;
}

void ClapPlugin::set(const ClapParameter& parameter, double v, int64_t atFrame)
{
    // Negative times become -1, which sorts before every real frame, so such values go out with
    // the next flush or block. Only the address of the parameter is kept, so it must stay alive
    // until then; those from findParameter do.
    const PendingValue entry{atFrame < 0 ? -1 : atFrame, &parameter, v};
    // Kept in time order; values for the same time stay in the order given.
    const auto place =
        std::upper_bound(pending.begin(), pending.end(), entry,
                         [](const PendingValue& a, const PendingValue& b) { return a.frame < b.frame; });
    pending.insert(place, entry);
}

void ClapPlugin::flush()
{
    inputEvents.clear();
    // Takes only values from before the current frame. With `frame` at 0 that means those queued
    // at -1; one queued for frame 0 waits for the first block. A flush has no timeline, so they
    // are sent with time 0.
    auto end = pending.begin();
    for (; end != pending.end() && end->frame < frame; ++end)
        inputEvents.addParameterValue(0, end->parameter->id, end->parameter->cookie, end->value);
    pending.erase(pending.begin(), end);
    if (!inputEvents.empty() && paramsExt != nullptr)
        paramsExt->flush(plugin, inputEvents.get(), outputEvents.get());
    inputEvents.clear();
    runCallbacks();
}

void ClapPlugin::activate(double sampleRate, int maxBlockSize)
{
    // A second call changes nothing, even with another rate or block size; deactivate first to
    // change them.
    if (active)
        return;
    flush(); // the values a host restores before it starts the instance
    if (!plugin->activate(plugin, sampleRate, 1, static_cast<uint32_t>(maxBlockSize)))
        throw ClapError("the plug-in refused to activate");
    // Stored only after the plug-in has accepted them: process() checks blocks against maxBlock
    // and works out the song position from the rate.
    rate = sampleRate;
    maxBlock = maxBlockSize;
    active = true;
}

void ClapPlugin::deactivate()
{
    if (!active)
        return;
    if (processing)
    {
        // Stopping belongs to the audio thread and deactivating to the main thread, so the host
        // changes roles just for this call.
        host.setProcessing(true);
        plugin->stop_processing(plugin);
        host.setProcessing(false);
        processing = false;
    }
    plugin->deactivate(plugin);
    active = false;
    runCallbacks();
}

void ClapPlugin::reset()
{
    // Reset is an audio thread call too. `frame` and the queued values are left as they are, so
    // time runs on from where it was.
    host.setProcessing(true);
    plugin->reset(plugin);
    host.setProcessing(false);
}

void ClapPlugin::process(const std::vector<const float*>& inputs, const std::vector<float*>& outputs,
                         int frames)
{
    if (!active)
        throw ClapError("process before activate");
    // The caller passes one pointer per channel, counted over all ports of a direction. An empty
    // block of 0 frames is accepted.
    if (frames < 0 || frames > maxBlock || static_cast<int>(inputs.size()) != audioChannels(true) ||
        static_cast<int>(outputs.size()) != audioChannels(false))
        throw ClapError("a block that does not fit the plug-in's ports or its maximum size");

    // The buffers: each port's channels, in port order.
    channelPointers.clear();
    inputBuffers.clear();
    outputBuffers.clear();
    // Counts channels across the ports of one direction: with a stereo and a mono input, the first
    // port takes pointers 0 and 1, the second takes 2. It starts again at 0 for the outputs.
    size_t next = 0;
    for (const bool input : {true, false})
    {
        const auto& ports = audioPorts(input);
        for (const auto& port : ports)
        {
            std::vector<float*> channels;
            // clap_audio_buffer has one non-const pointer type for both directions, hence the cast
            // for inputs.
            for (uint32_t c = 0; c < port.channels; ++c, ++next)
                channels.push_back(input ? const_cast<float*>(inputs[next]) : outputs[next]);
            channelPointers.push_back(std::move(channels));
        }
        if (input)
            next = 0;
    }
    // Walks channelPointers in the order it was filled, inputs before outputs. The buffers point
    // into those vectors, so they must not change until the plug-in has processed the block.
    size_t portIndex = 0;
    for (const bool input : {true, false})
        for (const auto& port : audioPorts(input))
        {
            clap_audio_buffer buffer{};
            buffer.data32 = channelPointers[portIndex++].data();
            buffer.channel_count = port.channels;
            (input ? inputBuffers : outputBuffers).push_back(buffer);
        }

    inputEvents.clear();
    auto end = pending.begin();
    // Takes what falls before the end of this block and makes the times relative to its start.
    // With `frame` at 512 and 256 frames, a value at 600 gets time 88, one at 768 waits for the
    // next block, and one at -1 or otherwise late is raised to 0.
    for (; end != pending.end() && end->frame < frame + frames; ++end)
        inputEvents.addParameterValue(static_cast<uint32_t>(std::max<int64_t>(0, end->frame - frame)),
                                      end->parameter->id, end->parameter->cookie, end->value);
    pending.erase(pending.begin(), end);

    clap_event_transport transport{};
    if (tempo)
    {
        // The position follows from the frames processed, in 4/4 time. At 48000 Hz and 120 BPM,
        // frame 96000 is 2 seconds or 4 beats, so the bar starts at beat 4 and has number 1,
        // counting from 0.
        const double seconds = static_cast<double>(frame) / rate;
        const double beats = seconds * *tempo / 60.0;
        const double barStart = std::floor(beats / 4.0) * 4.0;
        transport.header.size = sizeof(transport);
        transport.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        transport.header.type = CLAP_EVENT_TRANSPORT;
        transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
                          CLAP_TRANSPORT_HAS_SECONDS_TIMELINE | CLAP_TRANSPORT_HAS_TIME_SIGNATURE |
                          CLAP_TRANSPORT_IS_PLAYING;
        // CLAP keeps beats and seconds as fixed-point integers, so both are scaled by its factor
        // and rounded.
        transport.song_pos_beats = static_cast<clap_beattime>(std::llround(beats * CLAP_BEATTIME_FACTOR));
        transport.song_pos_seconds = static_cast<clap_sectime>(std::llround(seconds * CLAP_SECTIME_FACTOR));
        transport.tempo = *tempo;
        transport.bar_start = static_cast<clap_beattime>(std::llround(barStart * CLAP_BEATTIME_FACTOR));
        transport.bar_number = static_cast<int32_t>(barStart / 4.0);
        transport.tsig_num = 4;
        transport.tsig_denom = 4;
    }

    clap_process data{};
    data.steady_time = frame;
    data.frames_count = static_cast<uint32_t>(frames);
    // Without a tempo the plug-in gets no transport, which in CLAP means a free-running host.
    data.transport = tempo ? &transport : nullptr;
    data.audio_inputs = inputBuffers.data();
    data.audio_inputs_count = static_cast<uint32_t>(inputBuffers.size());
    data.audio_outputs = outputBuffers.data();
    data.audio_outputs_count = static_cast<uint32_t>(outputBuffers.size());
    data.in_events = inputEvents.get();
    data.out_events = outputEvents.get();

    host.setProcessing(true);
    // Processing starts with the first block after activation and lasts until deactivate(). If the
    // plug-in refuses to start, process is not called and the block counts as failed.
    if (!processing)
        processing = plugin->start_processing(plugin);
    const auto status = processing ? plugin->process(plugin, &data) : CLAP_PROCESS_ERROR;
    host.setProcessing(false);
    inputEvents.clear();
    if (status == CLAP_PROCESS_ERROR)
        throw ClapError("the plug-in failed to process a block");
    // Reached only after a good block, so a failed one does not move time on.
    frame += frames;
    runCallbacks();
}

uint32_t ClapPlugin::latency() const
{
    const auto* ext = extension<clap_plugin_latency>(CLAP_EXT_LATENCY);
    // CLAP lets the latency be asked only while active, so an inactive plug-in reports 0.
    return ext != nullptr && active ? ext->get(plugin) : 0;
}

std::optional<uint32_t> ClapPlugin::tail() const
{
    const auto* ext = extension<clap_plugin_tail>(CLAP_EXT_TAIL);
    // No value means the tail is unknown, which is different from a tail of 0 frames.
    if (ext == nullptr || !active)
        return std::nullopt;
    return ext->get(plugin);
}

std::vector<char> ClapPlugin::saveState() const
{
    if (stateExt == nullptr)
        throw ClapError("the plug-in has no state extension");
    std::vector<char> bytes;
    clap_ostream stream{};
    stream.ctx = &bytes;
    // The callback cannot capture, so it finds the vector through ctx. It takes each piece whole
    // and returns its full size, so the plug-in has no need to write a rest again.
    stream.write = [](const clap_ostream* s, const void* buffer, uint64_t size) -> int64_t
    {
        auto& out = *static_cast<std::vector<char>*>(s->ctx);
        const auto* chars = static_cast<const char*>(buffer);
        out.insert(out.end(), chars, chars + size);
        return static_cast<int64_t>(size);
    };
    if (!stateExt->save(plugin, &stream))
        throw ClapError("the plug-in failed to save its state");
    return bytes;
}

void ClapPlugin::loadState(const std::vector<char>& bytes)
{
    if (stateExt == nullptr)
        throw ClapError("the plug-in has no state extension");
    struct Reader
    {
        const std::vector<char>& bytes;
        size_t position = 0;
    } reader{bytes};
    clap_istream stream{};
    stream.ctx = &reader;
    // Handed out in small pieces, as a host reading from a file may.
    stream.read = [](const clap_istream* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& r = *static_cast<Reader*>(s->ctx);
        // The smallest of the request, 1000 bytes and what is left. A state of 2500 bytes read
        // with large requests comes as 1000, 1000 and 500, then 0, which marks the end of the
        // stream.
        const auto n = std::min<uint64_t>({size, 1000, r.bytes.size() - r.position});
        std::memcpy(buffer, r.bytes.data() + r.position, n);
        r.position += n;
        return static_cast<int64_t>(n);
    };
    if (!stateExt->load(plugin, &stream))
        throw ClapError("the plug-in refused the state");
    runCallbacks();
}

bool ClapPlugin::guiSupports(const char* api) const
{
    // The false asks for an embedded editor rather than a floating window, as guiCreate does.
    return guiExt != nullptr && guiExt->is_api_supported(plugin, api, false);
}

void ClapPlugin::guiCreate(const char* api, double scale)
{
    if (!guiSupports(api))
        throw ClapError(std::string("the plug-in has no editor for ") + api);
    if (!guiExt->create(plugin, api, false))
        throw ClapError("the plug-in made no editor");
    // Set as soon as the editor exists, so guiDestroy releases it even if a later step throws. It
    // also implies that guiExt is not null, which the other editor calls rely on.
    guiCreated = true;
    // A plug-in may work out the scale itself and refuse the host's (CLAP allows it).
    guiExt->set_scale(plugin, scale);
}

std::pair<uint32_t, uint32_t> ClapPlugin::guiSize() const
{
    uint32_t width = 0, height = 0;
    if (!guiCreated || !guiExt->get_size(plugin, &width, &height))
        throw ClapError("the editor gave no size");
    return {width, height};
}

void ClapPlugin::guiSetParent(const char* api, std::uintptr_t windowHandle)
{
    // The handle is stored in a union, so `api` tells the plug-in which member to read and must
    // match the platform branch below.
    clap_window window{};
    window.api = api;
#if JUCE_WINDOWS
    window.win32 = reinterpret_cast<clap_hwnd>(windowHandle);
#else
    window.x11 = static_cast<clap_xwnd>(windowHandle);
#endif
    if (!guiCreated || !guiExt->set_parent(plugin, &window))
        throw ClapError("the editor would not go into the host's window");
}

void ClapPlugin::guiShow()
{
    if (!guiCreated || !guiExt->show(plugin))
        throw ClapError("the editor would not show");
}

void ClapPlugin::guiDestroy()
{
    if (!guiCreated)
        return;
    guiExt->destroy(plugin);
    // Makes a second call harmless, such as the destructor's after an explicit one.
    guiCreated = false;
    runCallbacks();
}

void ClapPlugin::runCallbacks()
{
    if (host.callbackRequested)
    {
        // Cleared before the call, so a new request made inside on_main_thread is kept for the
        // next round.
        host.callbackRequested = false;
        plugin->on_main_thread(plugin);
    }
    // While processing is started the request stays set, since each block already exchanges
    // parameter events; deactivate() serves it afterwards. The empty input list is deliberate in
    // effect: this flush only collects what the plug-in wants to send.
    if (host.flushRequested && !processing && paramsExt != nullptr)
    {
        host.flushRequested = false;
        inputEvents.clear();
        paramsExt->flush(plugin, inputEvents.get(), outputEvents.get());
    }
}

// Plays the host's event loop for the given time: serve requests, wait for the next timer,
// descriptor or the end, then call the plug-in. With 0 milliseconds it serves the pending requests
// once and returns.
void ClapPlugin::serveMainThread(double milliseconds)
{
    const auto* timerExt = extension<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT);
#if !JUCE_WINDOWS
    const auto* fdExt = extension<clap_plugin_posix_fd_support>(CLAP_EXT_POSIX_FD_SUPPORT);
#endif
    const double end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    for (;;)
    {
        runCallbacks();
        const double now = juce::Time::getMillisecondCounterHiRes();
        if (now >= end)
            break;
        double wake = end;
        for (const auto& timer : host.timers)
            wake = std::min(wake, timer.nextDueMs);
        // Rounded up, because 0.3 ms cut to 0 would make the loop spin until the timer is due. An
        // overdue timer gives 0, so there is no wait.
        const int waitMs = static_cast<int>(std::ceil(std::max(0.0, wake - now)));
#if JUCE_WINDOWS
        juce::Thread::sleep(waitMs);
#else
        // Built again on each pass, since callbacks may add or remove descriptors. Being a copy,
        // it also stays valid while on_fd changes host.fds.
        std::vector<pollfd> watched;
        for (const auto& [fd, flags] : host.fds)
        {
            short events = 0;
            if ((flags & CLAP_POSIX_FD_READ) != 0)
                events |= POLLIN;
            if ((flags & CLAP_POSIX_FD_WRITE) != 0)
                events |= POLLOUT;
            watched.push_back({fd, events, 0});
        }
        if (poll(watched.data(), watched.size(), waitMs) > 0 && fdExt != nullptr)
            for (const auto& w : watched)
                if (w.revents != 0)
                {
                    clap_posix_fd_flags_t flags = 0;
                    if ((w.revents & POLLIN) != 0)
                        flags |= CLAP_POSIX_FD_READ;
                    if ((w.revents & POLLOUT) != 0)
                        flags |= CLAP_POSIX_FD_WRITE;
                    // poll reports these two even when they were not asked for.
                    if ((w.revents & (POLLERR | POLLHUP)) != 0)
                        flags |= CLAP_POSIX_FD_ERROR;
                    fdExt->on_fd(plugin, w.fd, flags);
                }
#endif
        // Timers that are due, each once per period (a late one does not fire twice).
        const double after = juce::Time::getMillisecondCounterHiRes();
        // A copy, because on_timer may register or unregister timers and so change the list during
        // the loop.
        const auto due = host.timers;
        for (const auto& timer : due)
            if (timer.nextDueMs <= after && timerExt != nullptr)
            {
                // The next time is set before the call and counts from now: a 20 ms timer due at
                // 100 but served at 170 comes next at 190, without making up for the missed
                // periods.
                for (auto& t : host.timers)
                    if (t.id == timer.id)
                        t.nextDueMs = after + t.periodMs;
                timerExt->on_timer(plugin, timer.id);
            }
    }
}
} // namespace vesk::tools
