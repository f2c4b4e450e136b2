/*
 * Reads pixels and window positions back from an X server, over a connection that each call opens
 * and closes for itself. A grab copies the root window into an XImage and converts it pixel by
 * pixel through the image's colour masks. A window search walks the tree below the root by title,
 * then translates the origin of its hit into root coordinates. A failed connection or query comes
 * back as a default-constructed result. Saving a PNG stands apart and needs no display.
 */
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace vesk::test
{
namespace
{
struct DisplayCloser
{
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// The lowest set bit and the width of a colour mask, to read a channel out of a pixel.
juce::uint8 channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask has no set bit at which the loop below could stop.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long max = mask >> shift;
    // Scales the field to 0-255 whatever its width: mask 0xF800 gives shift 11 and max 31, so a
    // field of 16 becomes 16 * 255 / 31 = 131, and a full field gives 255.
    return static_cast<juce::uint8>(((pixel & mask) >> shift) * 255 / max);
}

// WM_NAME, which the framework sets as UTF-8 text.
bool titled(Display* d, Window w, const juce::String& title)
{
    XTextProperty name{};
    if (XGetWMName(d, w, &name) == 0 || name.value == nullptr)
        return false;
    const bool match = title == juce::String::fromUTF8(reinterpret_cast<const char*>(name.value),
                                                       static_cast<int>(name.nitems));
    // Xlib allocated the text for the caller, so it is freed here, after the comparison.
    XFree(name.value);
    return match;
}

// Depth first below `w`: the first viewable window of that title.
Window find(Display* d, Window w, const juce::String& title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    // The first hit ends the loop. A child that does not match is searched in turn, because a
    // window manager may have put the titled window inside a frame of its own.
    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable &&
            titled(d, children[i], title))
            found = children[i];
        else
            found = find(d, children[i], title);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}
} // namespace

juce::Image grabScreen(const std::string& display)
{
    const DisplayHandle d(XOpenDisplay(display.c_str()));
    if (d == nullptr)
        return {};
    const Window root = DefaultRootWindow(d.get());
    XWindowAttributes a;
    if (XGetWindowAttributes(d.get(), root, &a) == 0)
        return {};
    XImage* x = XGetImage(d.get(), root, 0, 0, static_cast<unsigned int>(a.width),
                          static_cast<unsigned int>(a.height), AllPlanes, ZPixmap);
    if (x == nullptr)
        return {};
    juce::Image image(juce::Image::RGB, a.width, a.height, false);
    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < a.height; ++y)
            for (int px = 0; px < a.width; ++px)
            {
                const auto p = XGetPixel(x, px, y);
                pixels.setPixelColour(px, y,
                                      juce::Colour(channel(p, x->red_mask), channel(p, x->green_mask),
                                                   channel(p, x->blue_mask)));
            }
    }
    XDestroyImage(x);
    return image;
}

ScreenWindow findWindow(const std::string& display, const juce::String& title)
{
    const DisplayHandle d(XOpenDisplay(display.c_str()));
    if (d == nullptr)
        return {};
    const Window root = DefaultRootWindow(d.get());
    const Window w = find(d.get(), root, title);
    if (w == 0)
        return {};
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent window, so the window's own (0, 0) is
    // translated to the root instead.
    if (XGetWindowAttributes(d.get(), w, &a) == 0 ||
        XTranslateCoordinates(d.get(), w, root, 0, 0, &x, &y, &child) == 0)
        return {};
    return {{x, y, a.width, a.height}, true};
}

bool savePng(const juce::Image& image, const juce::File& file)
{
    // A juce::FileOutputStream appends to a file that exists, so an older picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}
} // namespace vesk::test
