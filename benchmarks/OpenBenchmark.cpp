// Cold open: a fresh process creates the processor and its editor in a window, as a host does
// when the user opens the plug-in for the first time, and reports when the first frame was
// painted. Run it under a display (xvfb-run -a); each run is one measurement.
#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace
{
using Clock = std::chrono::steady_clock;
const auto processStart = Clock::now();

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The editor, noting the end of its first complete paint (children included).
struct TimedEditor : vesk::gui::DelayEditor
{
    using DelayEditor::DelayEditor;
    void paintOverChildren(juce::Graphics&) override
    {
        if (firstFrameMs < 0.0)
            firstFrameMs = msSince(processStart);
    }
    double firstFrameMs = -1.0;
};
} // namespace

int main()
{
    XInitThreads();
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const juce::ScopedJuceInitialiser_GUI framework;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::fprintf(stderr, "vesk-bench-open: needs a display (run it under xvfb-run -a)\n");
        return 2;
    }
    const double frameworkMs = msSince(processStart);

    vesk::engine::DelayProcessor processor;
    processor.machineSettings.uiScale = 1.0f;
    const auto createStart = Clock::now();
    auto editor = std::make_unique<TimedEditor>(processor);
    const double createMs = msSince(createStart);
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible(true);

    // The message loop runs until the first frame is painted (or five seconds pass).
    const auto shown = Clock::now();
    struct Watch : juce::Timer
    {
        std::function<bool()> done;
        void timerCallback() override
        {
            if (done())
                juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    } watch;
    watch.done = [&] { return editor->firstFrameMs >= 0.0 || msSince(shown) > 5000.0; };
    watch.startTimer(1);
    juce::MessageManager::getInstance()->runDispatchLoop();

    std::printf(
        "framework %.1f ms, editor created in %.1f ms, first frame painted %.1f ms after process start "
        "(%.1f ms after the editor was asked for)\n",
        frameworkMs, createMs, editor->firstFrameMs, editor->firstFrameMs - frameworkMs);
    editor.reset();
    return 0;
}
