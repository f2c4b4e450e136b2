#pragma once

#include <juce_events/juce_events.h>

namespace vesk::tools
{
// The framework's message manager for a console program's lifetime, made on the calling thread.
// A processor's parameter state runs a timer, which needs one; nothing of the GUI is involved.
class MessageThreadScope
{
public:
    MessageThreadScope() { juce::MessageManager::getInstance(); }
    ~MessageThreadScope()
    {
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
    }
    MessageThreadScope(const MessageThreadScope&) = delete;
    MessageThreadScope& operator=(const MessageThreadScope&) = delete;
};
} // namespace vesk::tools
