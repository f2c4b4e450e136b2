#pragma once

#include <clap/ext/gui.h>
#include <clap/ext/log.h>
#include <clap/ext/params.h>
#include <clap/ext/posix-fd-support.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/host.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace vesk::tools
{
// The host's side of one plug-in instance: the clap_host it is created with and the host
// extensions it may ask for (log, thread check, params, state, GUI, timers, file descriptors).
// What the plug-in asks of the host is recorded here and served by ClapPlugin. Everything runs on
// the thread that made this object; while a block is processed that thread is the audio thread.
class ClapHost
{
public:
    ClapHost();
    ClapHost(const ClapHost&) = delete;
    ClapHost& operator=(const ClapHost&) = delete;

    const clap_host* get() const { return &host; }

    void setProcessing(bool isProcessing) { processing = isProcessing; }

    struct Timer
    {
        clap_id id;
        uint32_t periodMs;
        double nextDueMs;
    };
    std::vector<Timer> timers;
    std::map<int, clap_posix_fd_flags_t> fds;

    bool callbackRequested = false;
    bool flushRequested = false;
    bool restartRequested = false;
    bool stateMarkedDirty = false;
    bool guiClosed = false;

    // The plug-in's log, one line per message, with its severity.
    std::vector<std::string> logLines;

    // A size the plug-in asked its window to take; the answer is the host's.
    std::function<bool(uint32_t, uint32_t)> onResizeRequest;

    // Extensions the plug-in asked for, in the order asked.
    std::vector<std::string> extensionsAsked;

private:
    static ClapHost& of(const clap_host* h) { return *static_cast<ClapHost*>(h->host_data); }
    static const void* getExtension(const clap_host* h, const char* id);

    clap_host host{};
    std::thread::id mainThread;
    bool processing = false;
    clap_id nextTimerId = 1;

    clap_host_log log{};
    clap_host_thread_check threadCheck{};
    clap_host_params params{};
    clap_host_state state{};
    clap_host_gui gui{};
    clap_host_timer_support timerSupport{};
    clap_host_posix_fd_support fdSupport{};
};
} // namespace vesk::tools
