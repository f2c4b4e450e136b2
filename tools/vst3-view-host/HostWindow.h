#pragma once

#include "RunLoop.h"

#include <pluginterfaces/gui/iplugview.h>

#include <X11/Xlib.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace vesk::tools
{
// The host's side of a plug-in's editor on Linux: an X window for the view to embed itself in,
// and the frame the view resizes and finds the run loop through. Keys that reach the window and
// the focus coming back to it are written to the event log, on each turn of the run loop.
class HostWindow : public Steinberg::IPlugFrame
{
public:
    // Throws Vst3Error when there is no display.
    HostWindow(RunLoop& loop, int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    ::Window window() const { return handle; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* size) override;

private:
    void readEvents();

    RunLoop& runLoop;
    ::Display* display = nullptr;
    ::Window handle = 0;
};
} // namespace vesk::tools

#pragma GCC diagnostic pop
