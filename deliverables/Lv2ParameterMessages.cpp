/*
 * Walks the atom sequences on the control ports and matches their properties to parameter indices
 * through URIDs mapped once in the constructor. Lv2Instance::run calls the three public methods in
 * a fixed order after the framework's own run: read takes in the host's values and requests,
 * correct then overwrites the framework's outgoing values with the held ones, and answer appends
 * what is still owed. The Selection passed in carries requests from one run to the next, so a full
 * output buffer delays an answer instead of losing it.
 */
#include "Lv2ParameterMessages.h"

#include "engine/ParameterLayout.h"

#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include <cstring>

namespace
{
template <typename T> bool readAs(const LV2_Atom* atom, T& into) noexcept
{
    // The size must match exactly, so a malformed atom is neither overread nor half copied; `into`
    // then keeps its old value.
    if (atom->size != sizeof(T))
        return false;
    std::memcpy(&into, LV2_ATOM_BODY_CONST(atom), sizeof(T));
    return true;
}

// The object an event carries, or nothing.
const LV2_Atom_Object* objectIn(const LV2_Atom_Event* event, LV2_URID object, LV2_URID blank) noexcept
{
    if (event->body.type != object && event->body.type != blank)
        return nullptr;
    return reinterpret_cast<const LV2_Atom_Object*>(&event->body);
}
} // namespace

Lv2ParameterMessages::Lv2ParameterMessages(LV2_URID_Map& map, const std::string& pluginUri)
{
    const auto id = [&map](const char* uri) { return map.map(map.handle, uri); };
    pluginUrid = id(pluginUri.c_str());
    const auto& table = vesk::engine::parameterTable();
    // Position i here is the parameter's index in the table, which indexOf returns and PlainValues
    // and Selection are addressed by. The three must keep the same order.
    for (size_t i = 0; i < parameterUrids.size(); ++i)
        parameterUrids[i] = id((pluginUri + ":" + table[i].id).c_str());

    uris.object = id(LV2_ATOM__Object);
    uris.blank = id(LV2_ATOM__Blank);
    uris.sequence = id(LV2_ATOM__Sequence);
    uris.urid = id(LV2_ATOM__URID);
    uris.boolean = id(LV2_ATOM__Bool);
    uris.intType = id(LV2_ATOM__Int);
    uris.longType = id(LV2_ATOM__Long);
    uris.floatType = id(LV2_ATOM__Float);
    uris.doubleType = id(LV2_ATOM__Double);
    uris.patchSet = id(LV2_PATCH__Set);
    uris.patchGet = id(LV2_PATCH__Get);
    uris.patchSubject = id(LV2_PATCH__subject);
    uris.patchProperty = id(LV2_PATCH__property);
    uris.patchValue = id(LV2_PATCH__value);
    // The forge maps the atom types it writes here, so answer needs no further mapping.
    lv2_atom_forge_init(&forge, &map);
}

size_t Lv2ParameterMessages::indexOf(const LV2_Atom* property) const noexcept
{
    // A missing or mistyped property gives size(), the same result as an unknown URID, so callers
    // must test the index before using it.
    if (property == nullptr || property->type != uris.urid || property->size != sizeof(LV2_URID))
        return parameterUrids.size();
    const auto urid = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
    for (size_t i = 0; i < parameterUrids.size(); ++i)
        if (parameterUrids[i] == urid)
            return i;
    return parameterUrids.size();
}

bool Lv2ParameterMessages::isThisPlugin(const LV2_Atom* subject) const noexcept
{
    return subject == nullptr || (subject->type == uris.urid &&
                                  reinterpret_cast<const LV2_Atom_URID*>(subject)->body == pluginUrid);
}

bool Lv2ParameterMessages::readNumber(const LV2_Atom* atom, float& number) const noexcept
{
    if (atom == nullptr)
        return false;
    if (atom->type == uris.floatType)
        return readAs(atom, number);
    if (atom->type == uris.doubleType)
    {
        // Reading into a local first leaves `number` untouched unless the whole body could be
        // read.
        double d = 0.0;
        return readAs(atom, d) && (number = static_cast<float>(d), true);
    }
    if (atom->type == uris.intType || atom->type == uris.boolean)
    {
        int32_t i = 0;
        return readAs(atom, i) && (number = static_cast<float>(i), true);
    }
    if (atom->type == uris.longType)
    {
        // Large integers round to the nearest float: 16777217 becomes 16777216.
        int64_t i = 0;
        return readAs(atom, i) && (number = static_cast<float>(i), true);
    }
    return false;
}

void Lv2ParameterMessages::read(const LV2_Atom_Sequence* input, vesk::engine::PlainValues& values,
                                Selection& wanted) const noexcept
{
    if (input == nullptr || input->atom.type != uris.sequence)
        return;
    LV2_ATOM_SEQUENCE_FOREACH(input, event)
    {
        const auto* object = objectIn(event, uris.object, uris.blank);
        if (object == nullptr || (object->body.otype != uris.patchSet && object->body.otype != uris.patchGet))
            continue;
        // lv2_atom_object_get sets only the pointers whose keys it finds, so these must start as
        // null for an absent property to be recognised.
        const LV2_Atom* subject = nullptr;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, uris.patchSubject, &subject, uris.patchProperty, &property,
                            uris.patchValue, &value, 0);
        if (!isThisPlugin(subject))
            continue;
        const auto index = indexOf(property);
        if (object->body.otype == uris.patchGet)
        {
            // No property at all asks for every parameter. A property that names no parameter has
            // index size() and adds nothing. Bits already set by earlier runs stay set.
            if (property == nullptr)
                wanted.set();
            else if (index < wanted.size())
                wanted.set(index);
            continue;
        }
        // The framework takes a patch:Set only as an object (not a blank node).
        float number = 0.0f;
        if (event->body.type == uris.object && index < values.size() && readNumber(value, number))
            values.hold(index, number);
    }
}

void Lv2ParameterMessages::correct(LV2_Atom_Sequence* output,
                                   const vesk::engine::PlainValues& values) const noexcept
{
    if (output == nullptr || output->atom.type != uris.sequence)
        return;
    LV2_ATOM_SEQUENCE_FOREACH(output, event)
    {
        const auto* object = objectIn(event, uris.object, uris.blank);
        if (object == nullptr || object->body.otype != uris.patchSet)
            continue;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, uris.patchProperty, &property, uris.patchValue, &value, 0);
        const auto index = indexOf(property);
        // Only a float of the expected size is overwritten, in place, so the event keeps its
        // length and the events after it do not move.
        if (index < values.size() && value != nullptr && value->type == uris.floatType &&
            value->size == sizeof(float))
        {
            const float plain = values.get(index);
            std::memcpy(const_cast<void*>(LV2_ATOM_BODY_CONST(value)), &plain, sizeof plain);
        }
    }
}

void Lv2ParameterMessages::answer(LV2_Atom_Sequence* output, uint32_t capacity,
                                  const vesk::engine::PlainValues& values, Selection& wanted) noexcept
{
    if (output == nullptr || output->atom.type != uris.sequence || wanted.none())
        return;
    // After the framework's own events, at the time of the last of them.
    int64_t frames = 0;
    LV2_ATOM_SEQUENCE_FOREACH(output, event)
    {
        frames = event->time.frames;
    }

    for (size_t i = 0; i < wanted.size(); ++i)
    {
        if (!wanted.test(i))
            continue;
        alignas(LV2_Atom_Event) uint8_t buffer[128];
        lv2_atom_forge_set_buffer(&forge, buffer, sizeof buffer);
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_frame_time(&forge, frames);
        lv2_atom_forge_object(&forge, &frame, 0, uris.patchSet);
        lv2_atom_forge_key(&forge, uris.patchProperty);
        lv2_atom_forge_urid(&forge, parameterUrids[i]);
        lv2_atom_forge_key(&forge, uris.patchValue);
        lv2_atom_forge_float(&forge, values.get(i));
        lv2_atom_forge_pop(&forge, &frame);

        if (output->atom.size > capacity ||
            lv2_atom_sequence_append_event(output, capacity,
                                           reinterpret_cast<const LV2_Atom_Event*>(buffer)) == nullptr)
            return; // no room: the rest goes with the next run
        wanted.reset(i);
    }
}
