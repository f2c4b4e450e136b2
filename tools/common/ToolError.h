#pragma once

#include <stdexcept>
#include <string>

// A problem with the user's request or files: reported as one line, exit code 2.
struct RenderError : std::runtime_error
{
    explicit RenderError(const std::string& message) : std::runtime_error(message) {}
};
