/*
 * Opens a connection to the X server, creates one plain window on it and reads back its size, its
 * first child and its pixels. prepareXlib() has to run before the first X call in the process; the
 * constructor then connects, and the destructor removes the window before closing the connection
 * it belongs to. Xlib buffers requests, so creating, resizing and showing each end in a flush. The
 * connection is held as void* and cast back by asDisplay().
 */
#include "X11HostWindow.h"

#include "ClapModule.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vesk::tools
{
namespace
{
Display* asDisplay(void* d)
{
    return static_cast<Display*>(d);
}

// A request the server refuses (a window gone in between, say) is reported, not fatal: Xlib's own
// handler would end the host.
int reportError(Display* d, XErrorEvent* error)
{
    char text[256] = {};
    XGetErrorText(d, error->error_code, text, sizeof text);
    std::fprintf(stderr, "vesk-clap-host: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}
} // namespace

void X11HostWindow::prepareXlib()
{
    // XInitThreads has to precede any other Xlib call. The error handler is one per process, so it
    // also receives errors from connections other than this window's.
    XInitThreads();
    XSetErrorHandler(reportError);
}

X11HostWindow::X11HostWindow(int width, int height, const std::string& title)
{
    display = XOpenDisplay(nullptr);
    // A throw from here means the destructor never runs, so it can rely on an open display.
    if (display == nullptr)
        throw ClapError("cannot open the X display (is DISPLAY set?)");
    auto* d = asDisplay(display);
    const int screen = DefaultScreen(d);
    window =
        XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(d, screen), BlackPixel(d, screen));
    XStoreName(d, window, title.c_str());
    XSelectInput(d, window, StructureNotifyMask);
    // Sends the buffered creation now: a client on another connection can't use the window ID
    // before the server knows it.
    XFlush(d);
}

X11HostWindow::~X11HostWindow()
{
    auto* d = asDisplay(display);
    XDestroyWindow(d, window);
    XCloseDisplay(d);
}

void X11HostWindow::resize(int width, int height)
{
    XResizeWindow(asDisplay(display), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(asDisplay(display));
}

void X11HostWindow::show()
{
    XMapRaised(asDisplay(display), window);
    XFlush(asDisplay(display));
}

std::pair<int, int> X11HostWindow::size() const
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(asDisplay(display), window, &attributes);
    return {attributes.width, attributes.height};
}

std::pair<int, int> X11HostWindow::embeddedSize() const
{
    auto* d = asDisplay(display);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::pair<int, int> result{0, 0};
    if (XQueryTree(d, window, &root, &parent, &children, &count) != 0 && count > 0)
    {
        XWindowAttributes attributes{};
        // children[0] is the lowest child in stacking order. With no child, or if a query fails,
        // the result stays 0 by 0.
        if (XGetWindowAttributes(d, children[0], &attributes) != 0)
            result = {attributes.width, attributes.height};
    }
    if (children != nullptr)
        XFree(children);
    return result;
}

void X11HostWindow::pump()
{
    auto* d = asDisplay(display);
    // Events are taken off the queue and dropped, so it doesn't grow while the editor is served.
    while (XPending(d) > 0)
    {
        XEvent event;
        XNextEvent(d, &event);
    }
}

juce::Image X11HostWindow::capture() const
{
    auto* d = asDisplay(display);
    const auto [width, height] = size();
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        throw ClapError("cannot read the window's pixels");
    juce::Image picture(juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto p = XGetPixel(image, x, y);
            // Scales one colour field to 0..255. A mask of 0xF800 gives shift 11 and mask 31, so a
            // field of 16 becomes 16 * 255 / 31 = 131. An empty mask skips the loop and yields 0,
            // with jmax keeping the divisor at 1.
            const auto channel = [p](unsigned long mask)
            {
                int shift = 0;
                while (mask != 0 && (mask & 1) == 0)
                {
                    mask >>= 1;
                    ++shift;
                }
                return static_cast<juce::uint8>(((p >> shift) & mask) * 255 / juce::jmax(1ul, mask));
            };
            pixels.setPixelColour(x, y,
                                  juce::Colour(channel(image->red_mask), channel(image->green_mask),
                                               channel(image->blue_mask)));
        }
    XDestroyImage(image);
    return picture;
}
} // namespace vesk::tools
