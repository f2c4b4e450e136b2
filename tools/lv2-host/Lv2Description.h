#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vesk::tools
{
// What a plug-in's Turtle says of its ports, parameters, UIs and presets, read through lilv.
struct Lv2Port
{
    enum class Kind
    {
        audio,
        control,
        atom,
        cv,
        other
    };
    uint32_t index = 0;
    std::string symbol, name, designation, unit;
    Kind kind = Kind::other;
    bool input = false;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f;
    std::vector<std::string> properties;
    uint32_t minimumSize = 0; // bytes, atom ports only
};

// A parameter set by patch:Set messages (a patch:writable of the plug-in).
struct Lv2Parameter
{
    std::string uri, label, range, unit;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f;
    std::vector<std::pair<std::string, float>> scalePoints;
};

struct Lv2Ui
{
    std::string uri, type;
};

// A preset of the plug-in (pset:Preset).
struct Lv2Preset
{
    std::string uri, label;
};

struct Lv2Description
{
    std::string uri, name, author, classUri, classLabel;
    std::vector<std::string> types, requiredFeatures, optionalFeatures, extensionData;
    std::vector<Lv2Port> ports;
    std::vector<Lv2Parameter> parameters;
    std::vector<Lv2Ui> uis;
    std::vector<Lv2Preset> presets;
    int latencyPort = -1;
};

Lv2Description describe(LilvWorld* world, const LilvPlugin* plugin);

// The part of a URI after its last ':', '#' or '/': "plug:feedback" -> "feedback".
std::string localName(const std::string& uri);
} // namespace vesk::tools
