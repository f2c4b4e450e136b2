/*
 * Starts a program by fork and exec as the leader of its own process group, then polls and signals
 * it. The constructor builds all argument and environment arrays before it forks. exited() reaps
 * the leader once and remembers that, interrupt() signals the leader alone, and stop() signals the
 * whole group and then clears pid.
 */
#include "ChildGroup.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vesk::test
{

// Polls `done` until it holds or `seconds` pass; the bound only turns a hang into a failure.
bool waitFor(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

ChildGroup::ChildGroup(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                       const juce::File& log, int passFd)
{
    // The comparison runs through the '=', so an extra "A=1" replaces "A=0" but leaves "AB=2"
    // alone. Each extra entry must contain an '='.
    auto overridden = [&](const std::string& entry)
    {
        for (const auto& extra : extraEnv)
            if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0)
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!overridden(*e))
            env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());

    // These arrays only borrow the characters of args and env, so neither may change before the
    // exec.
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const auto logPath = log.getFullPathName().toStdString();

    pid = fork();
    if (pid == 0)
    {
        // Parent and child both set the group, so it exists whichever of them runs first.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM); // even a crashed test leaves nothing behind
        const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0)
        {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        // Clearing the descriptor flags drops close-on-exec, which would otherwise close passFd at
        // the exec.
        if (passFd >= 0)
            fcntl(passFd, F_SETFD, 0);
        execvpe(argv[0], argv.data(), envp.data());
        // Reached only if the exec failed; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    if (pid > 0)
        setpgid(pid, pid);
}

bool ChildGroup::exited()
{
    if (pid > 0 && !reaped && waitpid(pid, nullptr, WNOHANG) == pid)
        reaped = true;
    return reaped;
}

bool ChildGroup::interrupt(double seconds)
{
    if (pid <= 0)
        return true;
    kill(pid, SIGINT);
    return waitFor([this] { return exited(); }, seconds);
}

void ChildGroup::stop()
{
    if (pid <= 0)
        return;
    // exited() comes first because an unreaped leader still counts as a group member, and ESRCH
    // would never come.
    auto groupGone = [this] { return exited() && kill(-pid, 0) == -1 && errno == ESRCH; };
    kill(-pid, SIGTERM);
    if (!waitFor(groupGone, 10.0))
    {
        std::cerr << "process group " << pid << " did not end on SIGTERM; killing it\n";
        kill(-pid, SIGKILL);
        waitFor(groupGone, 5.0);
    }
    pid = -1;
}
} // namespace vesk::test
