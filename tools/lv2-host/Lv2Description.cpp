/*
 * Reads a plug-in's Turtle through lilv and copies it into plain structs. describe is the way in:
 * it makes the shared predicate nodes once, then walks the ports, parameters, UIs and presets,
 * with a helper each for a port and a parameter. The strings are copies, so the result stays valid
 * after the lilv nodes are gone. Ownership is what to watch: strings and number free what they are
 * given, so nodes that lilv merely lends must not be passed to them.
 */
#include "Lv2Description.h"

#include "Lv2World.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/units/units.h>

#include <algorithm>
#include <cmath>

namespace vesk::tools
{
namespace
{
std::vector<std::string> strings(LilvNodes* nodes)
{
    std::vector<std::string> result;
    LILV_FOREACH(nodes, i, nodes)
    {
        const LilvNode* node = lilv_nodes_get(nodes, i);
        result.emplace_back(lilv_node_is_uri(node) ? lilv_node_as_uri(node) : lilv_node_as_string(node));
    }
    lilv_nodes_free(nodes);
    return result;
}

// Integers are accepted too, so 5 reads as 5.0. A missing node or one that is no number gives the
// fallback, and the node is freed either way.
float number(LilvNode* node, float fallback)
{
    const float value = node != nullptr && (lilv_node_is_float(node) || lilv_node_is_int(node))
                            ? lilv_node_as_float(node)
                            : fallback;
    lilv_node_free(node);
    return value;
}

// The nodes are made in the world, so this has to be destroyed while the world still exists.
struct Uris
{
    explicit Uris(LilvWorld* w) : world(w) {}
    ~Uris()
    {
        for (auto* node : all)
            lilv_node_free(node);
    }
    // A copy would free the same nodes a second time.
    Uris(const Uris&) = delete;
    Uris& operator=(const Uris&) = delete;

    LilvNode* make(const char* uri) { return all.emplace_back(lilv_new_uri(world, uri)); }

    // world and all have to stay above the nodes: members are initialised in the order of their
    // declaration, and make uses both.
    LilvWorld* world;
    std::vector<LilvNode*> all;
    LilvNode* audio = make(LV2_CORE__AudioPort);
    LilvNode* control = make(LV2_CORE__ControlPort);
    LilvNode* cv = make(LV2_CORE__CVPort);
    LilvNode* atom = make(LV2_ATOM__AtomPort);
    LilvNode* input = make(LV2_CORE__InputPort);
    LilvNode* designation = make(LV2_CORE__designation);
    LilvNode* unit = make(LV2_UNITS__unit);
    LilvNode* minimumSize = make(LV2_RESIZE_PORT__minimumSize);
    LilvNode* writable = make(LV2_PATCH__writable);
    LilvNode* label = make(LILV_NS_RDFS "label");
    LilvNode* range = make(LILV_NS_RDFS "range");
    LilvNode* minimum = make(LV2_CORE__minimum);
    LilvNode* maximum = make(LV2_CORE__maximum);
    LilvNode* defaultValue = make(LV2_CORE__default);
    LilvNode* scalePoint = make(LV2_CORE__scalePoint);
    LilvNode* value = make(LILV_NS_RDF "value");
    LilvNode* preset = make(LV2_PRESETS__Preset);
    LilvNode* type = make(LILV_NS_RDF "type");
};

Lv2Port describePort(const LilvPlugin* plugin, uint32_t index, Uris& uris)
{
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
    Lv2Port p;
    p.index = index;
    // lilv lends the symbol, but hands the name over to the caller, hence the different treatment.
    p.symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
    p.name = takeString(lilv_port_get_name(plugin, port));
    p.input = lilv_port_is_a(plugin, port, uris.input);
    // The first match wins; a port of none of these types becomes other.
    p.kind = lilv_port_is_a(plugin, port, uris.audio)     ? Lv2Port::Kind::audio
             : lilv_port_is_a(plugin, port, uris.control) ? Lv2Port::Kind::control
             : lilv_port_is_a(plugin, port, uris.atom)    ? Lv2Port::Kind::atom
             : lilv_port_is_a(plugin, port, uris.cv)      ? Lv2Port::Kind::cv
                                                          : Lv2Port::Kind::other;
    p.designation = takeString(lilv_port_get(plugin, port, uris.designation));
    p.unit = takeString(lilv_port_get(plugin, port, uris.unit));
    p.properties = strings(lilv_port_get_properties(plugin, port));
    p.minimumSize = static_cast<uint32_t>(number(lilv_port_get(plugin, port, uris.minimumSize), 0.0f));

    LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
    lilv_port_get_range(plugin, port, &def, &min, &max);
    p.minimum = number(min, 0.0f);
    p.maximum = number(max, 1.0f);
    // Read after the minimum, which stands in for a missing default: a range of -12 to 12 without
    // one gives -12.
    p.defaultValue = number(def, p.minimum);
    return p;
}

Lv2Parameter describeParameter(LilvWorld* world, const LilvNode* node, Uris& uris)
{
    Lv2Parameter p;
    p.uri = lilv_node_as_uri(node);
    p.label = takeString(lilv_world_get(world, node, uris.label, nullptr));
    p.range = takeString(lilv_world_get(world, node, uris.range, nullptr));
    p.unit = takeString(lilv_world_get(world, node, uris.unit, nullptr));
    p.minimum = number(lilv_world_get(world, node, uris.minimum, nullptr), 0.0f);
    p.maximum = number(lilv_world_get(world, node, uris.maximum, nullptr), 1.0f);
    p.defaultValue = number(lilv_world_get(world, node, uris.defaultValue, nullptr), p.minimum);

    LilvNodes* points = lilv_world_find_nodes(world, node, uris.scalePoint, nullptr);
    LILV_FOREACH(nodes, i, points)
    {
        const LilvNode* point = lilv_nodes_get(points, i);
        // NAN marks a point without a numeric value, so that it cannot be mistaken for a real 0.
        p.scalePoints.emplace_back(takeString(lilv_world_get(world, point, uris.label, nullptr)),
                                   number(lilv_world_get(world, point, uris.value, nullptr), NAN));
    }
    lilv_nodes_free(points);
    return p;
}
} // namespace

Lv2Description describe(LilvWorld* world, const LilvPlugin* plugin)
{
    Uris uris(world);
    Lv2Description d;
    d.uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    d.name = takeString(lilv_plugin_get_name(plugin));
    d.author = takeString(lilv_plugin_get_author_name(plugin));
    const LilvPluginClass* pluginClass = lilv_plugin_get_class(plugin);
    d.classUri = lilv_node_as_uri(lilv_plugin_class_get_uri(pluginClass));
    d.classLabel = lilv_node_as_string(lilv_plugin_class_get_label(pluginClass));
    d.types = strings(lilv_plugin_get_value(plugin, uris.type));
    d.requiredFeatures = strings(lilv_plugin_get_required_features(plugin));
    d.optionalFeatures = strings(lilv_plugin_get_optional_features(plugin));
    d.extensionData = strings(lilv_plugin_get_extension_data(plugin));

    // Ports are stored in index order, so ports[i].index is i. Lv2Plugin looks ports up by
    // position and depends on that.
    for (uint32_t i = 0, n = lilv_plugin_get_num_ports(plugin); i < n; ++i)
        d.ports.push_back(describePort(plugin, i, uris));
    if (lilv_plugin_has_latency(plugin))
        d.latencyPort = static_cast<int>(lilv_plugin_get_latency_port_index(plugin));

    LilvNodes* writable = lilv_plugin_get_value(plugin, uris.writable);
    LILV_FOREACH(nodes, i, writable)
    d.parameters.push_back(describeParameter(world, lilv_nodes_get(writable, i), uris));
    lilv_nodes_free(writable);

    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    LILV_FOREACH(uis, i, uis)
    {
        const LilvUI* ui = lilv_uis_get(uis, i);
        const LilvNodes* classes = lilv_ui_get_classes(ui);
        // The first class is kept as the type, or an empty string when there is none. ui and
        // classes are lent by uis, which is therefore freed after the loop.
        d.uis.push_back(
            {lilv_node_as_uri(lilv_ui_get_uri(ui)),
             lilv_nodes_size(classes) > 0 ? lilv_node_as_uri(lilv_nodes_get_first(classes)) : ""});
    }
    lilv_uis_free(uis);

    LilvNodes* presets = lilv_plugin_get_related(plugin, uris.preset);
    LILV_FOREACH(nodes, i, presets)
    {
        const LilvNode* node = lilv_nodes_get(presets, i);
        // A preset's own statements can sit in a file that the manifest merely points to; until
        // that is loaded, the label may not be found.
        lilv_world_load_resource(world, node);
        Lv2Preset preset;
        preset.uri = lilv_node_as_uri(node);
        preset.label = takeString(lilv_world_get(world, node, uris.label, nullptr));
        d.presets.push_back(std::move(preset));
    }
    lilv_nodes_free(presets);
    // Sorted as text, so a URI ending in preset10 comes before one ending in preset2.
    std::sort(d.presets.begin(), d.presets.end(),
              [](const Lv2Preset& a, const Lv2Preset& b) { return a.uri < b.uri; });
    return d;
}

std::string localName(const std::string& uri)
{
    // Only the last separator counts: "a:b#c/d" gives "d". A URI that ends in a separator gives an
    // empty string.
    const auto cut = uri.find_last_of(":#/");
    return cut == std::string::npos ? uri : uri.substr(cut + 1);
}
} // namespace vesk::tools
