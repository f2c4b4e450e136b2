/*
 * Fills one lilv world in the constructor and answers URI lookups from it afterwards. The plug-in
 * pointers it hands out belong to that world, so they must not be used after the Lv2World is
 * destroyed.
 */
#include "Lv2World.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace vesk::tools
{
Lv2World::Lv2World(const std::string& bundle) : world(lilv_world_new())
{
    if (bundle.empty())
    {
        lilv_world_load_all(world);
        return;
    }
    // The plug-in classes are defined by the LV2 core, which lives on the LV2 path.
    const char* path = std::getenv("LV2_PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/lib/lv2:/usr/local/lib/lv2");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (std::filesystem::exists(folder + "/core.lv2/manifest.ttl"))
        {
            loadBundle(folder + "/core.lv2");
            break;
        }
    loadBundle(bundle);
    // These two read what the loaded bundles declare, so they come after both loadBundle calls;
    // run earlier, they would miss the classes defined in the core.
    lilv_world_load_specifications(world);
    lilv_world_load_plugin_classes(world);
}

void Lv2World::loadBundle(const std::string& folder)
{
    std::string uri = "file://" + std::filesystem::absolute(folder).lexically_normal().string();
    // The slash marks a directory: without it, relative URIs in the manifest would resolve against
    // the parent folder.
    if (uri.back() != '/')
        uri += '/';
    LilvNode* node = lilv_new_uri(world, uri.c_str());
    lilv_world_load_bundle(world, node);
    lilv_node_free(node);
}

Lv2World::~Lv2World()
{
    lilv_world_free(world);
}

const LilvPlugin* Lv2World::plugin(const std::string& uri) const
{
    LilvNode* node = lilv_new_uri(world, uri.c_str());
    const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
    lilv_node_free(node);
    if (found == nullptr)
        throw Lv2Error("no LV2 plug-in " + uri);
    return found;
}

std::string takeString(LilvNode* node)
{
    if (node == nullptr)
        return {};
    const char* text = lilv_node_is_uri(node) ? lilv_node_as_uri(node) : lilv_node_as_string(node);
    // The text belongs to the node, so it is copied before the node is freed.
    std::string result = text != nullptr ? text : "";
    lilv_node_free(node);
    return result;
}
} // namespace vesk::tools
