#pragma once

#include <string>
#include <sys/types.h>

// A private X server (Xvfb) for tests that need a display: it picks a free display number
// itself, so parallel test processes never clash, and it is stopped with this object.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();

    bool isRunning() const { return !name.empty(); }
    const std::string& getName() const { return name; } // ":N"

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

private:
    pid_t pid = -1;
    std::string name;
};
