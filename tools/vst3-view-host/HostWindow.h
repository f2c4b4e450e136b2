#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <X11/Xlib.h>

#include <atomic>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace vesk::tools
{
// The host's side of a plug-in's editor on Linux: an X window for the view to embed itself in,
// the frame the view resizes, and the run loop that serves the plug-in's file descriptors and
// timers on this thread, as a DAW's user-interface thread does. Keys that reach the host's window
// and the focus coming back to it are written to the event log.
class HostWindow : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    // Throws Vst3Error when there is no display.
    HostWindow(int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    ::Window window() const { return handle; }

    // Serves the plug-in and the window until `stop` is set.
    void run(const std::atomic<bool>& stop);
    // The same for a while, so that what the plug-in posted is delivered.
    void runFor(int milliseconds);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* size) override;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

private:
    // One turn: the ready descriptors, the due timers, the window's own events.
    void serve(int timeoutMs);
    void readWindowEvents();

    struct Watch
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        double intervalMs, dueMs;
    };

    ::Display* display = nullptr;
    ::Window handle = 0;
    std::vector<Watch> watches;
    std::vector<Timer> timers;
};
} // namespace vesk::tools

#pragma GCC diagnostic pop
