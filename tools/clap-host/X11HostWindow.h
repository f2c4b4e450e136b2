#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <utility>

namespace vesk::tools
{
// A top-level X11 window of the host's own, on its own connection to the X server named by
// DISPLAY, in which a plug-in embeds its editor; and a picture of what the window shows.
class X11HostWindow
{
public:
    // Readies Xlib for the plug-in's threads; before anything else touches X in this process, the
    // plug-in's framework included (it connects when the instance is made).
    static void prepareXlib();

    X11HostWindow(int width, int height, const std::string& title);
    ~X11HostWindow();
    X11HostWindow(const X11HostWindow&) = delete;
    X11HostWindow& operator=(const X11HostWindow&) = delete;

    unsigned long handle() const { return window; }
    void resize(int width, int height);
    void show();
    // The window's size as the X server has it.
    std::pair<int, int> size() const;
    // The size of the window the plug-in put into this one (0 by 0 for none).
    std::pair<int, int> embeddedSize() const;
    // Handles the events of the host's own connection.
    void pump();
    // What the window shows now, children included, from the X server.
    juce::Image capture() const;

private:
    void* display = nullptr;
    unsigned long window = 0;
};
} // namespace vesk::tools
