#pragma once

#include "ChildGroup.h"

#include <memory>
#include <string>

namespace vesk::test
{
// A private X server (Xvfb) for tests that need a display: it picks a free display number
// itself, so parallel test processes never clash, and it is stopped with this object.
class VirtualDisplay
{
public:
    // A screen of `size` pixels ("WIDTHxHEIGHT").
    explicit VirtualDisplay(const juce::File& log = juce::File("/dev/null"),
                            const std::string& size = "1280x1024");

    bool isRunning() const { return !name.empty(); }
    const std::string& getName() const { return name; } // ":N"

private:
    std::unique_ptr<ChildGroup> server;
    std::string name;
};
} // namespace vesk::test
