/*
 * Declares one object that serves as both of the plug-in's component handler interfaces and holds
 * the context menu it hands out. Neither object is reference counted: whoever owns the recorder
 * decides how long both live, so it has to stay in place while the controller still has it as its
 * handler.
 */
#pragma once

#include "Vst3Instance.h"

#include <pluginterfaces/vst/ivstcontextmenu.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace vesk::tools
{
// What the plug-in's editor tells its host, written to the event log: the edit gestures
// (beginEdit, performEdit, endEdit), restarts, and the context menus it asks for (with the
// parameter). The host's menu offers two items of its own, as DAWs do, and logs the one chosen.
class EditRecorder : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler3
{
public:
    // Keeps a reference, not a copy, so the instance must outlive the recorder; parameter titles
    // are looked up in it at each event.
    explicit EditRecorder(const Vst3Instance& instance) : plugin(instance) {}

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override;
    // The constant count means that a release by the plug-in never deletes the recorder, which can
    // therefore live on the stack.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::Vst::IContextMenu* PLUGIN_API createContextMenu(Steinberg::IPlugView* view,
                                                               const Steinberg::Vst::ParamID* id) override;

private:
    // Both the menu and the target of its items, so getItem can hand out this same object to
    // receive the choice.
    class Menu : public Steinberg::Vst::IContextMenu, public Steinberg::Vst::IContextMenuTarget
    {
    public:
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID wanted, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        // Must match the number of names in hostItems, since getItem uses it as the bound for its
        // index.
        Steinberg::int32 PLUGIN_API getItemCount() override { return 2; }
        Steinberg::tresult PLUGIN_API getItem(Steinberg::int32 index, Item& item,
                                              Steinberg::Vst::IContextMenuTarget** target) override;
        Steinberg::tresult PLUGIN_API addItem(const Item&, Steinberg::Vst::IContextMenuTarget*) override
        {
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API removeItem(const Item&, Steinberg::Vst::IContextMenuTarget*) override
        {
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API popup(Steinberg::UCoord x, Steinberg::UCoord y) override;
        Steinberg::tresult PLUGIN_API executeMenuItem(Steinberg::int32 tag) override;
    };

    const Vst3Instance& plugin;
    // Lives inside the recorder and is shared by every createContextMenu call, so a menu pointer
    // is valid only as long as the recorder.
    Menu menu;
};
} // namespace vesk::tools

#pragma GCC diagnostic pop
