#pragma once

#include "engine/PlainValues.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <array>
#include <bitset>
#include <string>

// The patch messages on the LV2 plug-in's control ports that VESK's own layer reads and writes,
// in the parameters' own units: the values a host sets (patch:Set on the input), its requests
// for them (patch:Get, for one parameter or for all), and the values told back (patch:Set on the
// output). The URIs are mapped when the instance is made; reading and writing neither allocate
// nor lock.
class Lv2ParameterMessages
{
public:
    // Parameters by host index; a set bit is a value to tell the host.
    using Selection = std::bitset<vesk::engine::PlainValues::size()>;

    // A parameter's URI is the plug-in's, a colon and the parameter's ID, as the framework names
    // them in the bundle. Maps URIs: not on the audio thread.
    Lv2ParameterMessages(LV2_URID_Map& map, const std::string& pluginUri);

    // Every patch:Set of a parameter on `input` (in the framework's terms: an object with no
    // subject or this plug-in, a parameter and a number) is kept in `values` as sent; the
    // framework has already applied it. Every patch:Get is added to `wanted`.
    void read(const LV2_Atom_Sequence* input, vesk::engine::PlainValues& values,
              Selection& wanted) const noexcept;

    // The framework's own patch:Set messages on `output` get the values as VESK holds them.
    void correct(LV2_Atom_Sequence* output, const vesk::engine::PlainValues& values) const noexcept;

    // A patch:Set for each parameter in `wanted`, after what `output` holds, as far as
    // `capacity` (bytes for the sequence's body) goes; those written leave `wanted`.
    void answer(LV2_Atom_Sequence* output, uint32_t capacity, const vesk::engine::PlainValues& values,
                Selection& wanted) noexcept;

private:
    // The parameter a property names, or size() for none of them.
    size_t indexOf(const LV2_Atom* property) const noexcept;
    bool isThisPlugin(const LV2_Atom* subject) const noexcept;
    bool readNumber(const LV2_Atom* atom, float& number) const noexcept;

    LV2_URID pluginUrid;
    std::array<LV2_URID, vesk::engine::PlainValues::size()> parameterUrids{};
    struct
    {
        LV2_URID object, blank, sequence, urid, boolean, intType, longType, floatType, doubleType;
        LV2_URID patchSet, patchGet, patchSubject, patchProperty, patchValue;
    } uris{};
    LV2_Atom_Forge forge{};
};
