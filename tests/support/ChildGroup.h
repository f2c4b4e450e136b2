#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vesk::test
{
// Polls `done` until it holds or `seconds` pass; the bound only turns a hang into a failure.
bool waitFor(const std::function<bool()>& done, double seconds);

// A program started in a new process group, with extra environment entries (NAME=VALUE), its
// output in `log`. `passFd` stays open in the child. Ending the object ends the group, and the
// group also ends when the test process dies, so a crashed test leaves nothing behind.
class ChildGroup
{
public:
    ChildGroup(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               const juce::File& log, int passFd = -1);
    ~ChildGroup() { stop(); }
    ChildGroup(const ChildGroup&) = delete;
    ChildGroup& operator=(const ChildGroup&) = delete;

    bool started() const { return pid > 0; }
    pid_t processId() const { return pid; }
    bool exited();

    // Asks the program to quit as Ctrl-C would, and waits up to `seconds` for it to exit.
    bool interrupt(double seconds);

    void stop();

private:
    pid_t pid = -1;
    bool reaped = false;
};
} // namespace vesk::test
