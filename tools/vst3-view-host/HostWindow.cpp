/*
 * Opens an X connection and a window for the editor, and ties both to the run loop. The
 * constructor returns only once the window is mapped, then registers readEvents, which the loop
 * calls on each turn until the destructor takes it back. The plug-in reaches the same loop by
 * querying this frame.
 */
#include "HostWindow.h"

#include "EventLog.h"
#include "Vst3Module.h"

#include <X11/Xutil.h>

namespace vesk::tools
{
using namespace Steinberg;

HostWindow::HostWindow(RunLoop& loop, int width, int height) : runLoop(loop)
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
    // Waits for the window to be mapped. This relies on StructureNotifyMask being selected before
    // XMapWindow, or the MapNotify would never come; key and focus events stay queued for
    // readEvents.
    for (XEvent e; XWindowEvent(display, handle, StructureNotifyMask, &e), e.type != MapNotify;)
    {
    }
    XSync(display, False);
    runLoop.alsoServe(ConnectionNumber(display), [this] { readEvents(); });
}

HostWindow::~HostWindow()
{
    // The callback holds this object and its display, so it is withdrawn before either goes; -1
    // keeps the closed descriptor out of the poll.
    runLoop.alsoServe(-1, {});
    XDestroyWindow(display, handle);
    XCloseDisplay(display);
}

tresult PLUGIN_API HostWindow::queryInterface(const TUID wanted, void** object)
{
    if (FUnknownPrivate::iidEqual(wanted, Linux::IRunLoop::iid))
        return runLoop.queryInterface(wanted, object);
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
    // The host window takes the new size first, and XSync waits until the server has handled it,
    // before the view is told through onSize.
    XResizeWindow(display, handle, static_cast<unsigned>(size->getWidth()),
                  static_cast<unsigned>(size->getHeight()));
    XSync(display, False);
    EventLog::event("resize").field("width", size->getWidth()).field("height", size->getHeight()).emit();
    return view->onSize(size);
}

void HostWindow::readEvents()
{
    // Drains the queue, because events Xlib has already read from the socket would not wake the
    // next poll.
    while (XPending(display) > 0)
    {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == KeyPress && e.xkey.window == handle)
        {
            // Index 0 is the unshifted keysym, so Shift+A is logged as "a"; XKeysymToString gives
            // null for a keysym without a name.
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
