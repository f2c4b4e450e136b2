/*
 * Puts a second clap_plugin in front of the framework's one and exchanges parameter values with
 * the host through the processor's plainValues. Calls arrive at static functions, find their
 * instance through the handle, run the wrapper's function, and then correct or record the values.
 * init() builds the table from parameter index to CLAP id that the value functions look up, so
 * before it no id is known. Events from the host are held after the wrapper has run, while events
 * to the host are rewritten on their way out through ToldValues.
 */
#include "ClapInstance.h"

#include "ProcessorCreation.h"

#include <clap-juce-extensions/clap-juce-extensions.h>

#include <algorithm>
#include <cstring>

namespace
{
// Gives null for anything but a core parameter value event. The size check comes before the cast,
// so a header too short for the full struct is never read as one.
const clap_event_param_value* parameterValue(const clap_event_header* event) noexcept
{
    if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID ||
        event->type != CLAP_EVENT_PARAM_VALUE || event->size < sizeof(clap_event_param_value))
        return nullptr;
    return reinterpret_cast<const clap_event_param_value*>(event);
}
} // namespace

// The host's list of events from the plug-in, with the parameter values the wrapper sends back
// (the editor's changes, a loaded state's) told as held. Lives on the stack of one call.
class ClapInstance::ToldValues
{
public:
    ToldValues(const ClapInstance& i, const clap_output_events* h) noexcept : instance(i), host(h)
    {
        list.ctx = this;
        list.try_push = tryPush;
    }
    ToldValues(const ToldValues&) = delete;
    ToldValues& operator=(const ToldValues&) = delete;

    // Null when the host gave no list, so the wrapper sees the same absence and tryPush always has
    // a host to push to.
    const clap_output_events* get() const noexcept { return host != nullptr ? &list : nullptr; }

private:
    static bool tryPush(const clap_output_events* list, const clap_event_header* event) noexcept
    {
        const auto& self = *static_cast<const ToldValues*>(list->ctx);
        // Only an event of exactly this size is rewritten: a longer one would lose its tail in the
        // copy below, so it goes on unchanged, as do events with an unknown id.
        if (const auto* sent = parameterValue(event); sent != nullptr && event->size == sizeof(*sent))
        {
            const auto index = self.instance.indexOf(sent->param_id);
            if (index < vesk::engine::PlainValues::size())
            {
                auto told = *sent;
                told.value = self.instance.processor.plainValues.told(index, static_cast<float>(sent->value));
                return self.host->try_push(self.host, &told.header);
            }
        }
        return self.host->try_push(self.host, event);
    }

    const ClapInstance& instance;
    const clap_output_events* host;
    clap_output_events list{};
};

const clap_plugin* ClapInstance::create(const clap_plugin_factory& framework, const clap_host* host,
                                        const char* pluginId)
{
    const ProcessorCreation creation;
    const auto* made = framework.create_plugin(&framework, host, pluginId);
    if (made == nullptr)
        return nullptr;
    // Without the processor there is nothing to read values from, so the plug-in just made is
    // destroyed here, as the host never learns of it.
    if (creation.created() == nullptr)
    {
        made->destroy(made);
        return nullptr;
    }
    // The host gets the address inside the new object and ends its life through destroy().
    return &(new ClapInstance(*made, *creation.created()))->handle.plugin;
}

// Both handle.plugin and wrapper start as copies of the framework's struct. The first then gets
// its functions replaced, while the second keeps the originals to call.
ClapInstance::ClapInstance(const clap_plugin& made, vesk::engine::DelayProcessor& p)
    : handle{made, this}, wrapper(made), processor(p)
{
    handle.plugin.init = init;
    handle.plugin.destroy = destroy;
    handle.plugin.process = process;
    handle.plugin.get_extension = extension;
    // Entries that init() does not fill stay invalid and match no parameter.
    ids.fill(CLAP_INVALID_ID);
}

ClapInstance& ClapInstance::of(const clap_plugin* plugin)
{
    // Works because plugin is the first member of Handle, so both have the same address; it has to
    // stay first.
    return *reinterpret_cast<const Handle*>(plugin)->instance;
}

bool ClapInstance::init(const clap_plugin* plugin)
{
    auto& self = of(plugin);
    if (!self.wrapper.init(plugin))
        return false;

    // Asked for only now, since CLAP lets a plug-in's extensions be queried only after its init.
    self.wrapperParams =
        static_cast<const clap_plugin_params*>(self.wrapper.get_extension(plugin, CLAP_EXT_PARAMS));
    // Still a success: extension() then leaves the parameter query to the wrapper.
    if (self.wrapperParams == nullptr)
        return true;
    // Each parameter's CLAP id, found through the wrapper's own handle on it.
    const auto count = self.wrapperParams->count(plugin);
    for (uint32_t i = 0; i < count; ++i)
    {
        clap_param_info info{};
        if (!self.wrapperParams->get_info(plugin, i, &info) || info.cookie == nullptr)
            continue;
        const auto* variant = static_cast<const JUCEParameterVariant*>(info.cookie);
        if (variant->processorParam == nullptr)
            continue;
        const auto index = self.processor.plainValues.indexOf(*variant->processorParam);
        if (index < self.ids.size())
            self.ids[index] = info.id;
    }
    // Copied whole and then overridden, which leaves count as the wrapper's. The indices that the
    // host passes to paramInfo() therefore mean the same to both.
    self.params = *self.wrapperParams;
    self.params.get_info = paramInfo;
    self.params.get_value = paramValue;
    self.params.value_to_text = valueToText;
    self.params.text_to_value = textToValue;
    self.params.flush = flush;
    return true;
}

void ClapInstance::destroy(const clap_plugin* plugin)
{
    auto* self = &of(plugin);
    // The instance goes last, because the wrapper's function pointer is read from it.
    self->wrapper.destroy(plugin);
    delete self;
}

clap_process_status ClapInstance::process(const clap_plugin* plugin, const clap_process* data)
{
    auto& self = of(plugin);
    if (data == nullptr)
        return self.wrapper.process(plugin, data);
    const ToldValues out(self, data->out_events);
    // The host's struct is const, so a shallow copy carries the replaced output list; buffers,
    // transport and input events are still the host's.
    auto passed = *data;
    passed.out_events = out.get();
    const auto status = self.wrapper.process(plugin, &passed);
    self.holdSent(data->in_events);
    return status;
}

const void* ClapInstance::extension(const clap_plugin* plugin, const char* id)
{
    auto& self = of(plugin);
    if (id != nullptr && std::strcmp(id, CLAP_EXT_PARAMS) == 0 && self.wrapperParams != nullptr)
        return &self.params;
    return self.wrapper.get_extension(plugin, id);
}

// Reached through params, which extension() hands out only when wrapperParams is set; hence no
// null check here or in the other parameter functions.
bool ClapInstance::paramInfo(const clap_plugin* plugin, uint32_t index, clap_param_info* info)
{
    auto& self = of(plugin);
    if (!self.wrapperParams->get_info(plugin, index, info))
        return false;
    // The default as the table gives it (the wrapper converts the normalised one back).
    const auto at = self.indexOf(info->id);
    // The same index serves ids and the parameter table, so the two must keep one order.
    if (at < self.ids.size())
        info->default_value = vesk::engine::parameterTable()[at].defaultValue;
    return true;
}

bool ClapInstance::paramValue(const clap_plugin* plugin, clap_id id, double* value)
{
    auto& self = of(plugin);
    if (!self.wrapperParams->get_value(plugin, id, value))
        return false;
    // The wrapper's call above decides whether the id is valid; its value is then replaced by the
    // held one.
    const auto at = self.indexOf(id);
    if (at < self.ids.size())
        *value = self.processor.plainValues.get(at);
    return true;
}

bool ClapInstance::valueToText(const clap_plugin* plugin, clap_id id, double value, char* display,
                               uint32_t size)
{
    auto& self = of(plugin);
    const auto at = self.indexOf(id);
    if (at >= self.ids.size() || display == nullptr || size == 0)
        return self.wrapperParams->value_to_text(plugin, id, value, display, size);
    const auto text = self.processor.plainValues.text(at, static_cast<float>(value)).toStdString();
    // Leaves room for the terminator: with a size of 8 and a text of 10 bytes, 7 bytes are copied
    // and the zero goes to display[7]. The check for size 0 above keeps the subtraction from
    // wrapping round.
    const auto n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(display, text.data(), n);
    display[n] = '\0';
    return true;
}

bool ClapInstance::textToValue(const clap_plugin* plugin, clap_id id, const char* display, double* value)
{
    auto& self = of(plugin);
    const auto at = self.indexOf(id);
    if (at >= self.ids.size() || display == nullptr || value == nullptr)
        return self.wrapperParams->text_to_value(plugin, id, display, value);
    *value = self.processor.plainValues.valueFromText(at, juce::String::fromUTF8(display));
    return true;
}

void ClapInstance::flush(const clap_plugin* plugin, const clap_input_events* in,
                         const clap_output_events* out)
{
    auto& self = of(plugin);
    const ToldValues told(self, out);
    self.wrapperParams->flush(plugin, in, told.get());
    self.holdSent(in);
}

size_t ClapInstance::indexOf(clap_id id) const noexcept
{
    // Unfilled entries hold this same value, so a search would wrongly find one of them.
    if (id == CLAP_INVALID_ID)
        return ids.size();
    const auto found = std::find(ids.begin(), ids.end(), id);
    // When nothing matches, found is the end and the result is ids.size(), which callers test for.
    return static_cast<size_t>(found - ids.begin());
}

void ClapInstance::holdSent(const clap_input_events* in) noexcept
{
    if (in == nullptr)
        return;
    // In the order sent: of several values for one parameter the last stays.
    const auto count = in->size(in);
    for (uint32_t i = 0; i < count; ++i)
        if (const auto* sent = parameterValue(in->get(in, i)))
            processor.plainValues.hold(indexOf(sent->param_id), static_cast<float>(sent->value));
}
