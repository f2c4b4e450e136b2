#pragma once

#include <cstdlib>

namespace vesk::tools
{
// The picture tools work without a display. With DISPLAY unset the framework would still try
// ":0", which may be somebody else's server; make sure it finds none instead.
inline void stayHeadlessWithoutDisplay()
{
    if (std::getenv("DISPLAY") == nullptr)
        setenv("DISPLAY", ":99999", 1);
}
} // namespace vesk::tools
