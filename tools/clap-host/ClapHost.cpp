/*
 * Fills the C function tables through which a CLAP plug-in calls its host. The entries are lambdas
 * without captures, so each one that needs state finds its ClapHost through host_data, which holds
 * the object's address. Most requests are only recorded, as a flag, a timer or a descriptor, and
 * ClapPlugin acts on them after the plug-in's call has returned. getExtension hands out pointers
 * to tables inside this object, so it must outlive the plug-in instance.
 */
#include "ClapHost.h"

#include <algorithm>
#include <cstring>

namespace vesk::tools
{
ClapHost::ClapHost() : mainThread(std::this_thread::get_id())
{
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "vesk-clap-host";
    host.vendor = "Morv";
    host.url = "";
    host.version = "1.0.0";
    host.get_extension = getExtension;
    host.request_restart = [](const clap_host* h) { of(h).restartRequested = true; };
    host.request_process = [](const clap_host*) {}; // processing never sleeps here
    host.request_callback = [](const clap_host* h) { of(h).callbackRequested = true; };

    log.log = [](const clap_host* h, clap_log_severity severity, const char* message)
    {
        static const char* names[] = {
            "debug", "info", "warning", "error", "fatal", "host misbehaving", "plug-in misbehaving"};
        // The names follow the order of CLAP's severity numbers, from 0 for debug to 6. A negative
        // severity becomes a huge index here, so it gets the plain "log" label like any other
        // unknown one.
        const auto index = static_cast<size_t>(severity);
        of(h).logLines.push_back(std::string(index < std::size(names) ? names[index] : "log") + ": " +
                                 (message != nullptr ? message : ""));
    };
    // One thread plays both roles, so the flag decides which: while it is set, the thread that
    // made the host answers as the audio thread and no longer as the main one.
    threadCheck.is_main_thread = [](const clap_host* h)
    { return std::this_thread::get_id() == of(h).mainThread && !of(h).processing; };
    threadCheck.is_audio_thread = [](const clap_host* h) { return of(h).processing; };
    params.rescan = [](const clap_host*, clap_param_rescan_flags) {};
    params.clear = [](const clap_host*, clap_id, clap_param_clear_flags) {};
    params.request_flush = [](const clap_host* h) { of(h).flushRequested = true; };
    state.mark_dirty = [](const clap_host* h) { of(h).stateMarkedDirty = true; };
    gui.resize_hints_changed = [](const clap_host*) {};
    // Without a handler the request is refused, so the plug-in knows its size has not changed.
    gui.request_resize = [](const clap_host* h, uint32_t width, uint32_t height)
    { return of(h).onResizeRequest ? of(h).onResizeRequest(width, height) : false; };
    gui.request_show = [](const clap_host*) { return false; };
    gui.request_hide = [](const clap_host*) { return false; };
    gui.closed = [](const clap_host* h, bool) { of(h).guiClosed = true; };
    timerSupport.register_timer = [](const clap_host* h, uint32_t periodMs, clap_id* id)
    {
        auto& self = of(h);
        *id = self.nextTimerId++;
        // A period of 0 is stored as 1 ms, as otherwise the due time would never move ahead and
        // serveMainThread would loop without waiting. The first due time uses the period as given,
        // so such a timer is due at once.
        self.timers.push_back(
            {*id, std::max<uint32_t>(periodMs, 1), juce::Time::getMillisecondCounterHiRes() + periodMs});
        return true;
    };
    timerSupport.unregister_timer = [](const clap_host* h, clap_id id)
    {
        auto& registered = of(h).timers;
        const auto before = registered.size();
        registered.erase(
            std::remove_if(registered.begin(), registered.end(), [id](const Timer& t) { return t.id == id; }),
            registered.end());
        // The size shrinks only if the ID was registered, which is the answer the plug-in gets.
        return registered.size() != before;
    };
    // emplace leaves an existing entry alone, so registering a descriptor twice gives false and
    // keeps the first flags; modify_fd is the way to change them.
    fdSupport.register_fd = [](const clap_host* h, int fd, clap_posix_fd_flags_t flags)
    { return of(h).fds.emplace(fd, flags).second; };
    fdSupport.modify_fd = [](const clap_host* h, int fd, clap_posix_fd_flags_t flags)
    {
        auto found = of(h).fds.find(fd);
        if (found == of(h).fds.end())
            return false;
        found->second = flags;
        return true;
    };
    fdSupport.unregister_fd = [](const clap_host* h, int fd) { return of(h).fds.erase(fd) > 0; };
}

const void* ClapHost::getExtension(const clap_host* h, const char* id)
{
    auto& self = of(h);
    // Recorded before the lookup, so extensions this host does not offer are listed too.
    self.extensionsAsked.emplace_back(id);
    const std::pair<const char*, const void*> offered[] = {
        {CLAP_EXT_LOG, &self.log},
        {CLAP_EXT_THREAD_CHECK, &self.threadCheck},
        {CLAP_EXT_PARAMS, &self.params},
        {CLAP_EXT_STATE, &self.state},
        {CLAP_EXT_GUI, &self.gui},
        {CLAP_EXT_TIMER_SUPPORT, &self.timerSupport},
#if !JUCE_WINDOWS
        {CLAP_EXT_POSIX_FD_SUPPORT, &self.fdSupport},
#endif
    };
    // Compared by text, because the plug-in's copy of the ID string lives at another address than
    // the host's.
    for (const auto& [name, extension] : offered)
        if (std::strcmp(id, name) == 0)
            return extension;
    return nullptr;
}
} // namespace vesk::tools
