/*
 * Turns a plug-in's calls on its host into log events. Edit and restart calls are written out and
 * answered with kResultOk, with nothing else done. A context menu request is logged and handed the
 * recorder's one menu, whose items point back to that same menu as their target, so a chosen item
 * comes in through executeMenuItem.
 */
#include "EditRecorder.h"

#include "EventLog.h"

#include <algorithm>
#include <string>

namespace vesk::tools
{
using namespace Steinberg;

namespace
{
// An item's tag is its index here plus one; getItemCount and the range check in executeMenuItem
// both hold the length, 2, as a literal.
constexpr const char* hostItems[] = {"Show automation", "MIDI learn"};

// Answers with self unchanged, so self must already point to the subobject of the listed
// interface. An interface from a second base sits at another address, which is why callers cast
// and answer that one themselves first.
template <typename... Interfaces> tresult offer(void* self, const TUID wanted, void** object)
{
    const bool known = FUnknownPrivate::iidEqual(wanted, FUnknown::iid) ||
                       (FUnknownPrivate::iidEqual(wanted, Interfaces::iid) || ...);
    *object = known ? self : nullptr;
    return known ? kResultOk : kNoInterface;
}

EventLog parameterEvent(const char* name, const Vst3Instance& plugin, Vst::ParamID id)
{
    return EventLog::event(name)
        .field("id", static_cast<unsigned>(id))
        .field("title", plugin.parameterTitle(id));
}
} // namespace

tresult PLUGIN_API EditRecorder::queryInterface(const TUID wanted, void** object)
{
    if (FUnknownPrivate::iidEqual(wanted, Vst::IComponentHandler3::iid))
    {
        *object = static_cast<Vst::IComponentHandler3*>(this);
        return kResultOk;
    }
    return offer<Vst::IComponentHandler>(static_cast<Vst::IComponentHandler*>(this), wanted, object);
}

tresult PLUGIN_API EditRecorder::beginEdit(Vst::ParamID id)
{
    parameterEvent("begin", plugin, id).emit();
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    parameterEvent("perform", plugin, id).field("value", value).emit();
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::endEdit(Vst::ParamID id)
{
    parameterEvent("end", plugin, id).emit();
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::restartComponent(int32 flags)
{
    EventLog::event("restart").field("flags", static_cast<int>(flags)).emit();
    return kResultOk;
}

Vst::IContextMenu* PLUGIN_API EditRecorder::createContextMenu(IPlugView*, const Vst::ParamID* id)
{
    auto event = EventLog::event("contextMenu");
    // The id is null when the menu is not for a parameter; the event then has neither id nor
    // title.
    if (id != nullptr)
        event.field("id", static_cast<unsigned>(*id)).field("title", plugin.parameterTitle(*id));
    event.emit();
    return &menu;
}

tresult PLUGIN_API EditRecorder::Menu::queryInterface(const TUID wanted, void** object)
{
    if (FUnknownPrivate::iidEqual(wanted, Vst::IContextMenuTarget::iid))
    {
        *object = static_cast<Vst::IContextMenuTarget*>(this);
        return kResultOk;
    }
    return offer<Vst::IContextMenu>(static_cast<Vst::IContextMenu*>(this), wanted, object);
}

tresult PLUGIN_API EditRecorder::Menu::getItem(int32 index, Item& item, Vst::IContextMenuTarget** target)
{
    if (index < 0 || index >= getItemCount())
        return kInvalidArgument;
    // Clearing the item first leaves zeros after the copied characters, which ends the name.
    item = {};
    const std::string name = hostItems[index];
    std::copy(name.begin(), name.end(), item.name);
    item.tag = index + 1;
    if (target != nullptr)
        *target = this;
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::Menu::popup(UCoord x, UCoord y)
{
    EventLog::event("popup").field("x", static_cast<int>(x)).field("y", static_cast<int>(y)).emit();
    return kResultOk;
}

tresult PLUGIN_API EditRecorder::Menu::executeMenuItem(int32 tag)
{
    // Tag 2 gives hostItems[1], "MIDI learn"; a tag outside 1 to 2 is still logged, with an empty
    // name.
    const auto name = tag >= 1 && tag <= 2 ? std::string(hostItems[tag - 1]) : std::string();
    EventLog::event("menuItem").field("tag", static_cast<int>(tag)).field("name", name).emit();
    return kResultOk;
}
} // namespace vesk::tools
