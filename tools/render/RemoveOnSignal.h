#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tools
{
// While it exists, a SIGINT, SIGTERM or SIGHUP deletes `file` before the process ends the way
// the signal would end it: a render stopped half-way leaves no partial output behind. One at a
// time per process.
class RemoveOnSignal
{
public:
    explicit RemoveOnSignal(const juce::File& file);
    ~RemoveOnSignal();

    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;
};
} // namespace vesk::tools
