/*
 * Runs a single-threaded loop over poll. Registration only edits the lists of watches and timers;
 * serve reads them on each turn, waits until a descriptor is ready or the nearest timer is due,
 * then calls the handlers, the timers and last the host's own work. Everything is called on the
 * thread that runs the loop.
 */
#include "RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <poll.h>

namespace vesk::tools
{
using namespace Steinberg;

namespace
{
// A steady clock, so changing the system time neither delays timers nor sets them off early.
double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

tresult PLUGIN_API RunLoop::queryInterface(const TUID wanted, void** object)
{
    const bool known = FUnknownPrivate::iidEqual(wanted, Linux::IRunLoop::iid) ||
                       FUnknownPrivate::iidEqual(wanted, FUnknown::iid);
    *object = known ? this : nullptr;
    return known ? kResultOk : kNoInterface;
}

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    watches.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    // Removes every descriptor registered for this handler, not just one.
    watches.erase(
        std::remove_if(watches.begin(), watches.end(), [&](const Watch& w) { return w.handler == handler; }),
        watches.end());
    return kResultOk;
}

tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    const auto interval = static_cast<double>(milliseconds);
    timers.push_back({handler, interval, nowMs() + interval});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; }),
        timers.end());
    return kResultOk;
}

void RunLoop::run(const std::atomic<bool>& stop)
{
    // The flag is read between turns, so an idle loop notices a stop within about 10 ms.
    while (!stop)
        serve(10);
}

void RunLoop::runFor(int milliseconds)
{
    const double end = nowMs() + milliseconds;
    while (nowMs() < end)
        serve(5);
}

void RunLoop::serve(int timeoutMs)
{
    // Entry i belongs to watches[i]; the host's descriptor goes last so that it does not shift
    // these indexes.
    std::vector<pollfd> fds;
    for (const auto& w : watches)
        fds.push_back({w.fd, POLLIN, 0});
    if (hostFd >= 0)
        fds.push_back({hostFd, POLLIN, 0});
    // An overdue timer counts as 0, since a negative timeout would make poll block without limit.
    // Rounding up avoids waking just too early: with a timer due in 3.2 ms and a timeout of 10,
    // poll waits 4.
    double wait = timeoutMs;
    for (const auto& t : timers)
        wait = std::min(wait, std::max(0.0, t.dueMs - nowMs()));
    poll(fds.data(), fds.size(), static_cast<int>(std::ceil(wait)));

    // A handler may unregister itself, or others, while it runs: go by a copy.
    const auto ready = watches;
    for (size_t i = 0; i < ready.size(); ++i)
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            ready[i].handler->onFDIsSet(ready[i].fd);

    const double now = nowMs();
    const auto due = timers;
    for (const auto& t : due)
        if (t.dueMs <= now)
        {
            // The next due time counts from now, so missed ticks are dropped: a 20 ms timer due at
            // 100 but served at 150 fires once and is next due at 170. This is done before
            // onTimer, which may itself change the list.
            for (auto& live : timers)
                if (live.handler == t.handler)
                    live.dueMs = now + live.intervalMs;
            t.handler->onTimer();
        }
    if (hostWork)
        hostWork();
}
} // namespace vesk::tools
