#pragma once

#include "engine/DelayProcessor.h"

// Tells the LV2 layer which processor the framework's wrapper made while it was creating an
// instance (the wrapper keeps its processor to itself): while one of these exists on a thread,
// the processor the plug-in entry makes on that thread is handed to it.
class ProcessorCreation
{
public:
    ProcessorCreation() : outer(current) { current = this; }
    ~ProcessorCreation() { current = outer; }
    ProcessorCreation(const ProcessorCreation&) = delete;
    ProcessorCreation& operator=(const ProcessorCreation&) = delete;

    vesk::engine::DelayProcessor* created() const { return made; }

    // Called by the plug-in entry for every processor it makes.
    static void announce(vesk::engine::DelayProcessor& processor)
    {
        if (current != nullptr)
            current->made = &processor;
    }

private:
    inline static thread_local ProcessorCreation* current = nullptr;
    ProcessorCreation* outer;
    vesk::engine::DelayProcessor* made = nullptr;
};
