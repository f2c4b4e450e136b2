/*
 * Keeps the path of one temporary file in static storage, where a signal handler can delete it
 * without allocating or touching any object.
 */
#include "RemoveOnSignal.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace vesk::tools
{
namespace
{
// Written before the handlers are installed and read only by them: plain storage, no allocation.
char pathToRemove[4096] = {};
const int signalsHandled[] = {SIGINT, SIGTERM,
#ifdef SIGHUP
                              SIGHUP
#endif
};

extern "C" void removeAndEnd(int signalNumber)
{
    if (pathToRemove[0] != 0)
        unlink(pathToRemove);
    // With the default action back in place, raise ends the process by this signal instead of
    // entering this handler again.
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}
} // namespace

RemoveOnSignal::RemoveOnSignal(const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();
    // A path that does not fit with its terminator leaves the handlers uninstalled.
    if (path.size() >= sizeof(pathToRemove))
        return;
    std::memcpy(pathToRemove, path.c_str(), path.size() + 1);
    for (const int s : signalsHandled)
        std::signal(s, removeAndEnd);
}

RemoveOnSignal::~RemoveOnSignal()
{
    for (const int s : signalsHandled)
        std::signal(s, SIG_DFL);
    pathToRemove[0] = 0;
}
} // namespace vesk::tools
