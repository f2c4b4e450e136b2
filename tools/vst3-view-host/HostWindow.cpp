#include "HostWindow.h"

#include "EventLog.h"
#include "Vst3Module.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <poll.h>

namespace vesk::tools
{
using namespace Steinberg;

namespace
{
double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

HostWindow::HostWindow(int width, int height)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw Vst3Error("no display");
    const int screen = DefaultScreen(display);
    handle = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, BlackPixel(display, screen),
                                 BlackPixel(display, screen));
    XStoreName(display, handle, "vesk-vst3-view-host");
    XSelectInput(display, handle, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask);
    XMapWindow(display, handle);
    for (XEvent e; XWindowEvent(display, handle, StructureNotifyMask, &e), e.type != MapNotify;)
    {
    }
    XSync(display, False);
}

HostWindow::~HostWindow()
{
    XDestroyWindow(display, handle);
    XCloseDisplay(display);
}

tresult PLUGIN_API HostWindow::queryInterface(const TUID wanted, void** object)
{
    if (FUnknownPrivate::iidEqual(wanted, Linux::IRunLoop::iid))
    {
        *object = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(wanted, IPlugFrame::iid) ||
        FUnknownPrivate::iidEqual(wanted, FUnknown::iid))
    {
        *object = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostWindow::resizeView(IPlugView* view, ViewRect* size)
{
    if (view == nullptr || size == nullptr)
        return kInvalidArgument;
    XResizeWindow(display, handle, static_cast<unsigned>(size->getWidth()),
                  static_cast<unsigned>(size->getHeight()));
    XSync(display, False);
    EventLog::event("resize").field("width", size->getWidth()).field("height", size->getHeight()).emit();
    return view->onSize(size);
}

tresult PLUGIN_API HostWindow::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    watches.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API HostWindow::unregisterEventHandler(Linux::IEventHandler* handler)
{
    watches.erase(
        std::remove_if(watches.begin(), watches.end(), [&](const Watch& w) { return w.handler == handler; }),
        watches.end());
    return kResultOk;
}

tresult PLUGIN_API HostWindow::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    const auto interval = static_cast<double>(milliseconds);
    timers.push_back({handler, interval, nowMs() + interval});
    return kResultOk;
}

tresult PLUGIN_API HostWindow::unregisterTimer(Linux::ITimerHandler* handler)
{
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.handler == handler; }),
        timers.end());
    return kResultOk;
}

void HostWindow::run(const std::atomic<bool>& stop)
{
    while (!stop)
        serve(10);
}

void HostWindow::runFor(int milliseconds)
{
    const double end = nowMs() + milliseconds;
    while (nowMs() < end)
        serve(5);
}

void HostWindow::serve(int timeoutMs)
{
    std::vector<pollfd> fds{{ConnectionNumber(display), POLLIN, 0}};
    for (const auto& w : watches)
        fds.push_back({w.fd, POLLIN, 0});
    double wait = timeoutMs;
    for (const auto& t : timers)
        wait = std::min(wait, std::max(0.0, t.dueMs - nowMs()));
    poll(fds.data(), fds.size(), static_cast<int>(std::ceil(wait)));

    // A handler may unregister itself, or others, while it runs: go by a copy.
    const auto ready = watches;
    for (size_t i = 0; i < ready.size(); ++i)
        if ((fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            ready[i].handler->onFDIsSet(ready[i].fd);

    const double now = nowMs();
    const auto due = timers;
    for (const auto& t : due)
        if (t.dueMs <= now)
        {
            for (auto& live : timers)
                if (live.handler == t.handler)
                    live.dueMs = now + live.intervalMs;
            t.handler->onTimer();
        }
    readWindowEvents();
}

void HostWindow::readWindowEvents()
{
    while (XPending(display) > 0)
    {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == KeyPress && e.xkey.window == handle)
        {
            const auto* name = XKeysymToString(XLookupKeysym(&e.xkey, 0));
            EventLog::event("key")
                .field("keysym", std::string(name != nullptr ? name : "?"))
                .field("sentByPlugin", e.xkey.send_event != 0)
                .emit();
        }
        else if (e.type == FocusIn && e.xfocus.window == handle)
            EventLog::event("hostFocus").emit();
    }
}
} // namespace vesk::tools
