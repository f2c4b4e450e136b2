#pragma once

#include <clap/events.h>

#include <vector>

namespace vesk::tools
{
// The events the host hands the plug-in for one block (or one flush), in time order: parameter
// values only; the transport goes with the block itself.
class ClapInputEvents
{
public:
    ClapInputEvents()
    {
        list.ctx = this;
        list.size = [](const clap_input_events* l)
        { return static_cast<uint32_t>(static_cast<const ClapInputEvents*>(l->ctx)->events.size()); };
        list.get = [](const clap_input_events* l, uint32_t index) -> const clap_event_header*
        {
            const auto& stored = static_cast<const ClapInputEvents*>(l->ctx)->events;
            return index < stored.size() ? &stored[index].header : nullptr;
        };
    }
    ClapInputEvents(const ClapInputEvents&) = delete;
    ClapInputEvents& operator=(const ClapInputEvents&) = delete;

    void clear() { events.clear(); }
    bool empty() const { return events.empty(); }

    // Added in time order by the caller.
    void addParameterValue(uint32_t time, clap_id id, void* cookie, double value)
    {
        clap_event_param_value event{};
        event.header.size = sizeof(event);
        event.header.time = time;
        event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        event.header.type = CLAP_EVENT_PARAM_VALUE;
        event.header.flags = 0;
        event.param_id = id;
        event.cookie = cookie;
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = value;
        events.push_back(event);
    }

    const clap_input_events* get() const { return &list; }

private:
    clap_input_events list{};
    std::vector<clap_event_param_value> events;
};

// What the plug-in sends back: every event is taken; parameter values (from its editor, say) are
// kept in order.
class ClapOutputEvents
{
public:
    ClapOutputEvents()
    {
        list.ctx = this;
        list.try_push = [](const clap_output_events* l, const clap_event_header* event)
        {
            auto& self = *static_cast<ClapOutputEvents*>(l->ctx);
            if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE &&
                event->size >= sizeof(clap_event_param_value))
                self.values.push_back(*reinterpret_cast<const clap_event_param_value*>(event));
            return true;
        };
    }
    ClapOutputEvents(const ClapOutputEvents&) = delete;
    ClapOutputEvents& operator=(const ClapOutputEvents&) = delete;

    const clap_output_events* get() const { return &list; }

    std::vector<clap_event_param_value> values;

private:
    clap_output_events list{};
};
} // namespace vesk::tools
