/*
 * Loads arbitrary bytes as settings text into a fresh object and checks the resulting scale.
 */
#include "ReaderChecks.h"

#include "settings/MachineSettings.h"

#include <cmath>

namespace vesk::test
{
std::string checkSettingsReader(const uint8_t* data, size_t size)
{
    settings::MachineSettings s;
    s.loadFromText(reinterpret_cast<const char*>(data), size);
    // NaN would pass both range comparisons, hence the separate finiteness test.
    if (!std::isfinite(s.uiScale) || s.uiScale < settings::MachineSettings::minScale ||
        s.uiScale > settings::MachineSettings::maxScale)
        return "uiScale is " + std::to_string(s.uiScale);
    return {};
}
} // namespace vesk::test
