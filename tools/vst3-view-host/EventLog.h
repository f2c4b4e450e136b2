#pragma once

#include <cstdio>
#include <string>

namespace vesk::tools
{
// One event per line on the standard output, as a JSON object, flushed at once: the program that
// drives the plug-in reads them as they come.
class EventLog
{
public:
    EventLog& field(const char* name, const std::string& value)
    {
        std::string quoted;
        for (const char c : value)
        {
            if (c == '"' || c == '\\')
                quoted += '\\';
            if (static_cast<unsigned char>(c) >= 0x20)
                quoted += c;
        }
        return raw(name, "\"" + quoted + "\"");
    }
    EventLog& field(const char* name, double value)
    {
        char number[40];
        std::snprintf(number, sizeof number, "%.9g", value);
        return raw(name, number);
    }
    EventLog& field(const char* name, int value) { return raw(name, std::to_string(value)); }
    EventLog& field(const char* name, unsigned value) { return raw(name, std::to_string(value)); }
    EventLog& field(const char* name, bool value) { return raw(name, value ? "true" : "false"); }

    // Starts an event; `emit` prints it.
    static EventLog event(const char* name) { return EventLog().field("event", std::string(name)); }
    void emit() const
    {
        std::printf("{%s}\n", text.c_str());
        std::fflush(stdout);
    }

private:
    EventLog& raw(const char* name, const std::string& value)
    {
        text += (text.empty() ? "\"" : ", \"") + std::string(name) + "\": " + value;
        return *this;
    }
    std::string text;
};
} // namespace vesk::tools
