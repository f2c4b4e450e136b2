#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <functional>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace vesk::tools
{
// A Linux host's run loop, as the VST3 interfaces define it: the plug-in's file descriptors and
// timers served on this thread, as a DAW's user-interface thread serves them. The host offers it
// from the start (through the factory's host context) and to every view through its frame.
class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
    // Something of the host's own to serve on each turn (its window's events); `fd` to wait on.
    void alsoServe(int fd, std::function<void()> serve)
    {
        hostFd = fd;
        hostWork = std::move(serve);
    }

    // Turns until `stop` is set, or for a while (so that what the plug-in posted is delivered).
    void run(const std::atomic<bool>& stop);
    void runFor(int milliseconds);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

private:
    // One turn: the ready descriptors, the due timers, the host's own work.
    void serve(int timeoutMs);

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
    std::vector<Watch> watches;
    std::vector<Timer> timers;
    int hostFd = -1;
    std::function<void()> hostWork;
};
} // namespace vesk::tools

#pragma GCC diagnostic pop
