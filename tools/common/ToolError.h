#pragma once

#include <stdexcept>
#include <string>

// A problem with the user's request or files: reported as one line, exit code 2.
struct ToolError : std::runtime_error
{
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};
