// vesk-vst3-view-host: opens a VST3 plug-in's editor in an X window through the VST3 interfaces
// themselves, as a DAW does, and writes what the plug-in asks of its host as one JSON event per
// line: the edit gestures with their parameters, the context menus and for which parameter, the
// keys it passes on to the host's window. Whoever drives the editor (a user, xdotool) acts on the
// window; SIGINT or SIGTERM closes it.
#include "EditRecorder.h"
#include "EventLog.h"
#include "HostWindow.h"
#include "RunLoop.h"
#include "Vst3Instance.h"
#include "Vst3Module.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <iostream>

namespace
{
using namespace vesk::tools;
using namespace Steinberg;

std::atomic<bool> stopRequested{false};

// The host's application object, which also offers the run loop. (VST3 objects are released,
// never deleted through a base pointer: they have no virtual destructor by design.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class HostContext : public Vst3HostApplication
{
public:
    explicit HostContext(RunLoop& loop) : Vst3HostApplication("vesk-vst3-view-host"), runLoop(loop) {}
    tresult PLUGIN_API queryInterface(const TUID wanted, void** object) override
    {
        if (FUnknownPrivate::iidEqual(wanted, Linux::IRunLoop::iid))
            return runLoop.queryInterface(wanted, object);
        return Vst3HostApplication::queryInterface(wanted, object);
    }

private:
    RunLoop& runLoop;
};
#pragma GCC diagnostic pop

constexpr const char* usage = R"(usage: vesk-vst3-view-host BUNDLE
Opens the editor of the first audio effect in BUNDLE (a .vst3 folder) on the display in DISPLAY
and prints, one JSON object a line: "ready" (the window, its size), "begin", "perform" and "end"
(a parameter's id and title, the value), "contextMenu" (the parameter asked for), "menuItem"
(a host item chosen), "key" (a key that reached the host's window), "hostFocus", "closed".
SIGINT or SIGTERM closes the editor and the plug-in.
)";

int runEditor(const std::string& bundle)
{
    // The run loop is the host's from the start: a factory that takes a host context finds it
    // there, and every view finds it through its frame.
    RunLoop runLoop;
    HostContext application(runLoop);
    Vst3Module module(bundle);
    if (auto* factory3 = Vst3Instance::query<IPluginFactory3>(&module.factory()))
    {
        factory3->setHostContext(&application);
        factory3->release();
    }
    Vst3Instance plugin(module, application);
    EditRecorder recorder(plugin);
    plugin.controller().setComponentHandler(&recorder);

    IPlugView* view = plugin.controller().createView(Vst::ViewType::kEditor);
    if (view == nullptr || view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw Vst3Error("the plug-in has no X11 editor");
    ViewRect size{};
    view->getSize(&size);
    HostWindow window(runLoop, size.getWidth(), size.getHeight());
    view->setFrame(&window);
    if (view->attached(reinterpret_cast<void*>(window.window()), kPlatformTypeX11EmbedWindowID) != kResultOk)
        throw Vst3Error("the editor did not attach to the window");
    runLoop.runFor(300); // the first paint
    view->getSize(&size);
    EventLog::event("ready")
        .field("window", static_cast<unsigned>(window.window()))
        .field("width", size.getWidth())
        .field("height", size.getHeight())
        .emit();

    runLoop.run(stopRequested);

    view->removed();
    runLoop.runFor(100);
    view->setFrame(nullptr);
    view->release();
    plugin.controller().setComponentHandler(nullptr);
    runLoop.runFor(50);
    EventLog::event("closed").emit();
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0)
    {
        std::cout << usage;
        return argc == 2 ? 0 : 2;
    }
    // As a DAW's toolkit does before any window: Xlib ready for the plug-in's threads, and X
    // errors reported instead of ending the process.
    XInitThreads();
    XSetErrorHandler(
        [](Display*, XErrorEvent* e)
        {
            std::cerr << "vesk-vst3-view-host: X error " << static_cast<int>(e->error_code) << "\n";
            return 0;
        });
    std::signal(SIGINT, [](int) { stopRequested = true; });
    std::signal(SIGTERM, [](int) { stopRequested = true; });
    try
    {
        return runEditor(argv[1]);
    }
    catch (const Vst3Error& e)
    {
        std::cerr << "vesk-vst3-view-host: " << e.what() << "\n";
        return 1;
    }
}
