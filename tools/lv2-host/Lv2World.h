#pragma once

#include <lilv/lilv.h>

#include <stdexcept>
#include <string>

namespace vesk::tools
{
// What the host cannot do: a missing plug-in, port or file, a plug-in that will not start.
struct Lv2Error : std::runtime_error
{
    explicit Lv2Error(const std::string& message) : std::runtime_error(message) {}
};
// The plug-ins a host can see: every bundle on the LV2 path, or the standard LV2 vocabularies and one
// bundle alone (so that a plug-in under test is never confused with an installed copy).
class Lv2World
{
public:
    // `bundle` empty: everything on LV2_PATH. Otherwise the folder of one bundle.
    explicit Lv2World(const std::string& bundle = {});
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    // The plug-in with this URI; throws Lv2Error when there is none.
    const LilvPlugin* plugin(const std::string& uri) const;

    LilvWorld* get() const { return world; }

private:
    void loadBundle(const std::string& folder);

    LilvWorld* world;
};

// The text of a node (URI or literal), empty for none; frees the node.
std::string takeString(LilvNode* node);
} // namespace vesk::tools
