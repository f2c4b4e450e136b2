#pragma once

#include <lv2/urid/urid.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vesk::tools
{
// The host's URI <-> number table, as the urid:map and urid:unmap features hand it to a plug-in.
// Plug-ins may map from any thread, so it takes a lock; numbers start at 1 (0 means none).
class UridMap
{
public:
    UridMap()
    {
        mapFeature.handle = this;
        mapFeature.map = [](LV2_URID_Map_Handle self, const char* uri)
        { return static_cast<UridMap*>(self)->map(uri); };
        unmapFeature.handle = this;
        unmapFeature.unmap = [](LV2_URID_Unmap_Handle self, LV2_URID urid)
        { return static_cast<UridMap*>(self)->unmap(urid); };
    }
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;

    LV2_URID map(const char* uri)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto [entry, added] = ids.try_emplace(uri, static_cast<LV2_URID>(uris.size() + 1));
        if (added)
            uris.push_back(&entry->first);
        return entry->second;
    }

    const char* unmap(LV2_URID urid)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
    }

    LV2_URID_Map* mapping() { return &mapFeature; }
    LV2_URID_Unmap* unmapping() { return &unmapFeature; }

private:
    std::mutex mutex;
    std::map<std::string, LV2_URID> ids;
    std::vector<const std::string*> uris;
    LV2_URID_Map mapFeature{};
    LV2_URID_Unmap unmapFeature{};
};
} // namespace vesk::tools
