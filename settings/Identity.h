#pragma once

#include <cstdint>

namespace vesk
{
// Who VESK is to hosts, projects and the user's machine. Hosts store these in their projects and
// preset files, so none of them ever changes. The build reads the quoted values of this file
// (cmake/VeskIdentity.cmake): keep each on one line, `name = "value";`.
struct Identity
{
    static constexpr const char* name = "VESK";
    static constexpr const char* maker = "Morv";
    static constexpr const char* description = "Stereo tape delay";
    // The four-character codes the VST3 class IDs are made of.
    static constexpr const char* makerCode = "Morv";
    static constexpr const char* productCode = "Vesk";
    // VESK's name among LV2 plug-ins.
    static constexpr const char* lv2Uri = "https://morv.audio/plugins/vesk";
    // VESK's name among CLAP plug-ins, reverse-domain from the maker's domain of the LV2 URI.
    static constexpr const char* clapId = "audio.morv.vesk";
    // The folder of the machine settings and presets, under the maker's in the user's data folder.
    static constexpr const char* dataFolder = "Vesk";

    // The saved state: the root element's tag, inside the framework's binary XML block, which
    // starts with the framework's marker (little-endian).
    static constexpr const char* stateTag = "VESK";
    static constexpr std::uint32_t stateMagic = 0x21324356;
};
} // namespace vesk
