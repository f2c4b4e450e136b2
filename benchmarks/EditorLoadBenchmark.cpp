// What the editor costs its process while it is open, thread by thread: the editor in a window
// (run it under a display, xvfb-run -a), ticking on its own clock, while a thread of its own
// plays the audio in real time as a host would, idle (silence) and then busy (a click every
// second, as benchmarks/gui-load.sh feeds), then silent again with the editor's own clock
// stopped. For each thread of the process: its CPU time per second and its wake-ups per second
// (voluntary switches), and the frames the editor painted.
// Beside benchmarks/gui-load.sh, which compares whole processes with a peer, this says which
// thread the cost is in: the message thread (the editor and the framework's window), the
// framework's timer thread, the audio.
//
//   vesk-bench-editor-load [SECONDS]    SECONDS of each phase (default 10)
#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// The editor, counting the frames it painted completely (children included).
struct CountingEditor : vesk::gui::DelayEditor
{
    using DelayEditor::DelayEditor;
    void paintOverChildren(juce::Graphics&) override { ++frames; }
    int frames = 0;
};

// Blocks in real time, as a host's audio thread: silence, or an 880 Hz click of 40 ms at half
// scale at the start of every second.
class AudioThread
{
public:
    explicit AudioThread(vesk::engine::DelayProcessor& p) : processor(p) {}
    ~AudioThread() { stop(); }

    void start()
    {
        thread = std::thread([this] { run(); });
    }
    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }
    std::atomic<bool> clicks{false};

private:
    void run()
    {
        pthread_setname_np(pthread_self(), "audio");
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        long long sample = 0;
        auto due = std::chrono::steady_clock::now();
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(blockSize / rate));
        while (running)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto inSecond = (sample + i) % static_cast<long long>(rate);
                const float v = clicks && inSecond < static_cast<long long>(0.04 * rate)
                                    ? 0.5f * std::sin(6.2831853f * 880.0f * static_cast<float>(inSecond) /
                                                      static_cast<float>(rate))
                                    : 0.0f;
                buffer.setSample(0, i, v);
                buffer.setSample(1, i, v);
            }
            processor.processBlock(buffer, midi);
            sample += blockSize;
            due += period;
            std::this_thread::sleep_until(due);
        }
    }

    vesk::engine::DelayProcessor& processor;
    std::atomic<bool> running{true};
    std::thread thread;
};

// Per thread of this process, by name and id: CPU nanoseconds and voluntary switches so far.
struct ThreadTimes
{
    std::string name;
    long long cpuNs = 0, wakeups = 0;
};

std::map<int, ThreadTimes> threadTimes()
{
    std::map<int, ThreadTimes> threads;
    const juce::File tasks("/proc/self/task");
    for (const auto& task : tasks.findChildFiles(juce::File::findDirectories, false))
    {
        ThreadTimes t;
        t.name = task.getChildFile("comm").loadFileAsString().trim().toStdString();
        std::ifstream sched(task.getChildFile("schedstat").getFullPathName().toStdString());
        sched >> t.cpuNs;
        juce::StringArray status;
        status.addLines(task.getChildFile("status").loadFileAsString());
        for (const auto& line : status)
            if (line.startsWith("voluntary_ctxt_switches:"))
                t.wakeups = line.fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue();
        threads[task.getFileName().getIntValue()] = t;
    }
    return threads;
}

// The steps of a run, each after its wait, on the message loop; the loop ends after the last.
struct Step
{
    double waitSeconds;
    std::function<void()> action;
};

void runSteps(std::vector<Step> steps)
{
    auto next = std::make_shared<std::function<void(size_t)>>();
    *next = [steps = std::move(steps), next](size_t i)
    {
        if (i == steps.size())
        {
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }
        juce::Timer::callAfterDelay(juce::roundToInt(steps[i].waitSeconds * 1000.0),
                                    [&steps, next, i]
                                    {
                                        steps[i].action();
                                        (*next)(i + 1);
                                    });
    };
    (*next)(0);
    juce::MessageManager::getInstance()->runDispatchLoop();
    *next = nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? juce::jmax(1.0, std::atof(argv[1])) : 10.0;
    XInitThreads();
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const juce::ScopedJuceInitialiser_GUI framework;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::fprintf(stderr, "vesk-bench-editor-load: needs a display (run it under xvfb-run -a)\n");
        return 2;
    }

    vesk::engine::DelayProcessor processor;
    processor.machineSettings.uiScale = 1.0f;
    processor.setPlayConfigDetails(2, 2, rate, blockSize);
    processor.prepareToPlay(rate, blockSize);
    AudioThread audio(processor);
    audio.start();

    auto editor = std::make_unique<CountingEditor>(processor);
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible(true);
    const int self = static_cast<int>(syscall(SYS_gettid));
    std::printf("Each phase %.0f s; per second of it:\n\n", seconds);
    std::printf("| phase | thread | CPU (%% of a core) | wake-ups |\n|---|---|---|---|\n");

    std::map<int, ThreadTimes> before;
    int framesBefore = 0;
    auto begin = [&]
    {
        before = threadTimes();
        framesBefore = editor->frames;
    };
    auto report = [&](const char* phase)
    {
        for (const auto& [id, t] : threadTimes())
        {
            const auto was = before.find(id);
            if (was == before.end())
                continue;
            const double cpu = static_cast<double>(t.cpuNs - was->second.cpuNs) / 1.0e9 / seconds * 100.0;
            const double wakeups = static_cast<double>(t.wakeups - was->second.wakeups) / seconds;
            if (cpu < 0.005 && wakeups < 0.5)
                continue;
            std::printf("| %s | %s | %.2f | %.0f |\n", phase, id == self ? "message" : t.name.c_str(), cpu,
                        wakeups);
        }
        std::printf("| %s | (frames painted: %.1f) | | |\n", phase,
                    static_cast<double>(editor->frames - framesBefore) / seconds);
    };
    // Last, silent again with the editor's own clock stopped: what is left is the framework's
    // window and timers, and the audio.
    runSteps({{2.0, begin}, // mapped, painted and settled
              {seconds,
               [&]
               {
                   report("idle");
                   audio.clicks = true;
               }},
              {2.0, begin},
              {seconds,
               [&]
               {
                   report("busy");
                   audio.clicks = false;
                   editor->stopTicking();
               }},
              {2.0, begin},
              {seconds, [&] { report("idle, no ticks"); }}});

    audio.stop();
    editor.reset();
    return 0;
}
