#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>
#include <string>

namespace vesk::tools
{
// A problem with the user's request or files: reported as one line, exit code 2.
struct ToolError : std::runtime_error
{
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] inline void fail(const juce::String& message)
{
    throw ToolError(message.toStdString());
}
} // namespace vesk::tools
