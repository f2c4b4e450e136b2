/*
 * Runs one LV2 plug-in as a small host. The constructor describes the plug-in, builds the
 * features, instantiates it and connects the ports other than audio to buffers that stay in place.
 * After that, set and ask prepare work and run carries it out block by block: it connects the
 * audio, writes the event inputs, runs the plug-in, collects its answers and moves the frame
 * counter on. Control values are memory shared with the plug-in, so set and control touch them
 * directly. State files and presets both end in restore.
 */
#include "Lv2Plugin.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>

#include <lv2/atom/forge.h>

#include <algorithm>
#include <cmath>

namespace vesk::tools
{
struct Lv2Plugin::Forge
{
    LV2_Atom_Forge forge;
};

namespace
{
constexpr uint32_t atomBufferBytes = 65536;
} // namespace

Lv2Plugin::Lv2Plugin(const Lv2World& w, const std::string& uri, double sampleRate, int maxBlockSize)
    : world(w), plugin(w.plugin(uri)), info(describe(w.get(), plugin)), rate(sampleRate),
      maxBlock(maxBlockSize)
{
    forgeState = std::make_unique<Forge>();
    // This also maps the atom types that writeInput and readOutput rely on, so it comes before any
    // block.
    lv2_atom_forge_init(&forgeState->forge, urids.mapping());
    // Mapped once: every map takes the table's lock, too dear for each block.
    uris.patchSet = urids.map(LV2_PATCH__Set);
    uris.patchGet = urids.map(LV2_PATCH__Get);
    uris.patchProperty = urids.map(LV2_PATCH__property);
    uris.patchValue = urids.map(LV2_PATCH__value);
    uris.timePosition = urids.map(LV2_TIME__Position);
    uris.timeFrame = urids.map(LV2_TIME__frame);
    uris.timeSpeed = urids.map(LV2_TIME__speed);
    uris.timeBeatsPerMinute = urids.map(LV2_TIME__beatsPerMinute);
    uris.timeBeatsPerBar = urids.map(LV2_TIME__beatsPerBar);
    uris.timeBeatUnit = urids.map(LV2_TIME__beatUnit);
    uris.timeBeat = urids.map(LV2_TIME__beat);
    uris.timeBar = urids.map(LV2_TIME__bar);
    uris.timeBarBeat = urids.map(LV2_TIME__barBeat);

    // What a plug-in may ask of the host here: the block sizes and the rate, as options.
    blockLimits[0] = 1;
    // The options below point at these members instead of holding values, so the members must stay
    // where they are for the life of the object.
    blockLimits[1] = maxBlockSize;
    sequenceBytes = static_cast<int32_t>(atomBufferBytes);
    sampleRateOption = static_cast<float>(sampleRate);
    const auto intType = urids.map(LV2_ATOM__Int);
    const auto option = [this](const char* key, LV2_URID type, uint32_t size, const void* value)
    { return LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, urids.map(key), size, type, value}; };
    options = {
        option(LV2_BUF_SIZE__minBlockLength, intType, sizeof(int32_t), &blockLimits[0]),
        option(LV2_BUF_SIZE__maxBlockLength, intType, sizeof(int32_t), &blockLimits[1]),
        option(LV2_BUF_SIZE__nominalBlockLength, intType, sizeof(int32_t), &blockLimits[1]),
        option(LV2_BUF_SIZE__sequenceSize, intType, sizeof(int32_t), &sequenceBytes),
        option(LV2_PARAMETERS__sampleRate, urids.map(LV2_ATOM__Float), sizeof(float), &sampleRateOption),
        LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    featureStore = {{LV2_URID__map, urids.mapping()},
                    {LV2_URID__unmap, urids.unmapping()},
                    {LV2_OPTIONS__options, options.data()},
                    {LV2_BUF_SIZE__boundedBlockLength, nullptr}};
    // The pointers are taken once featureStore is complete, as adding an entry later could move
    // the others. The null closes the list, which is used again when state is saved or restored.
    for (const auto& feature : featureStore)
        features.push_back(&feature);
    features.push_back(nullptr);

    instance = lilv_plugin_instantiate(plugin, sampleRate, features.data());
    // Throwing from the constructor skips the destructor, so nothing tries to free an instance
    // that was never made.
    if (instance == nullptr)
        throw Lv2Error("cannot instantiate " + uri);

    const auto ports = info.ports.size();
    // These tables have a slot for each port, whatever its kind, so a port index works as a
    // position. The plug-in keeps addresses into them once connected, so they must not be resized
    // later.
    controls.assign(ports, 0.0f);
    atoms.resize(ports);
    cvPorts.resize(ports);
    for (const auto& port : info.ports)
    {
        void* buffer = nullptr;
        switch (port.kind)
        {
        case Lv2Port::Kind::audio:
            (port.input ? audioIns : audioOuts).push_back(port.index);
            continue; // connected with every block
        case Lv2Port::Kind::control:
            controls[port.index] = port.defaultValue;
            buffer = &controls[port.index];
            break;
        case Lv2Port::Kind::atom:
            // Counted in 64-bit words to give atoms their 8-byte alignment, with one more word
            // because the division rounds down: 65536 bytes become 8193 words, and a minimum size
            // of 70001 becomes 8751 words or 70008 bytes.
            atoms[port.index].assign(std::max(atomBufferBytes, port.minimumSize) / sizeof(uint64_t) + 1, 0);
            (port.input ? atomIns : atomOuts).push_back(port.index);
            buffer = atoms[port.index].data();
            break;
        case Lv2Port::Kind::cv:
            cvPorts[port.index].assign(static_cast<size_t>(maxBlockSize), 0.0f);
            buffer = cvPorts[port.index].data();
            break;
        case Lv2Port::Kind::other:
            break;
        }
        lilv_instance_connect_port(instance, port.index, buffer);
    }
}

// An active instance has to be deactivated before it is freed; on an inactive one the first call
// does nothing.
Lv2Plugin::~Lv2Plugin()
{
    deactivate();
    lilv_instance_free(instance);
}

int Lv2Plugin::portIndex(const std::string& symbol) const
{
    for (const auto& port : info.ports)
        if (port.symbol == symbol)
            return static_cast<int>(port.index);
    return -1;
}

// An input control port wins over a parameter of the same name. A port value is in place at once
// for the next block, while a parameter is queued and sent as a patch:Set by the next writeInput.
// The value is not clamped to the range.
void Lv2Plugin::set(const std::string& name, float value)
{
    const int index = portIndex(name);
    if (index >= 0 && info.ports[static_cast<size_t>(index)].kind == Lv2Port::Kind::control &&
        info.ports[static_cast<size_t>(index)].input)
    {
        controls[static_cast<size_t>(index)] = value;
        return;
    }
    const auto* parameter = findParameter(name);
    if (parameter == nullptr)
        throw Lv2Error("the plug-in has no control port or parameter '" + name + "'");
    pending.emplace_back(urids.map(parameter->uri.c_str()), value);
}

// Accepts the full URI or its local name; when several parameters share a local name, the first
// one in the list is returned.
const Lv2Parameter* Lv2Plugin::findParameter(const std::string& name) const
{
    for (const auto& parameter : info.parameters)
        if (parameter.uri == name || localName(parameter.uri) == name)
            return &parameter;
    return nullptr;
}

void Lv2Plugin::ask(const std::string& name)
{
    if (name.empty())
    {
        // 0 is no valid URID, so it can stand for no property: writeInput then sends a patch:Get
        // that names none.
        requests.push_back(0);
        return;
    }
    const auto* parameter = findParameter(name);
    if (parameter == nullptr)
        throw Lv2Error("the plug-in has no parameter '" + name + "'");
    requests.push_back(urids.map(parameter->uri.c_str()));
}

float Lv2Plugin::control(const std::string& symbol) const
{
    const int index = portIndex(symbol);
    if (index < 0 || info.ports[static_cast<size_t>(index)].kind != Lv2Port::Kind::control)
        throw Lv2Error("the plug-in has no control port '" + symbol + "'");
    return controls[static_cast<size_t>(index)];
}

// run calls this for each block; the flag lets only the first call through until the next
// deactivate.
void Lv2Plugin::activate()
{
    if (!active)
        lilv_instance_activate(instance);
    active = true;
}

void Lv2Plugin::deactivate()
{
    if (active)
        lilv_instance_deactivate(instance);
    active = false;
}

// Rebuilds the event inputs from scratch, as their buffers still hold the previous block. Events
// are stamped with frame 0, the start of the block, and a port without events still gets a valid,
// empty sequence.
void Lv2Plugin::writeInput()
{
    LV2_Atom_Forge& forge = forgeState->forge;
    bool first = true;
    for (const auto index : atomIns)
    {
        auto& buffer = atoms[index];
        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(buffer.data()),
                                  buffer.size() * sizeof(uint64_t));
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head(&forge, &sequence, 0);
        // Transport and parameters go to the first event input (the control port, as a rule).
        if (first && tempo && (transportEveryBlock || transportChanged))
        {
            // The position follows from the frame count alone, with a steady tempo and four beats
            // to the bar: at 48000 Hz and 120 beats per minute, frame 120000 is 2.5 seconds or 5
            // beats, which is bar 1 and beat 1 within it, both counted from 0.
            const auto seconds = static_cast<double>(frame) / rate;
            const auto beats = seconds * *tempo / 60.0;
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_frame_time(&forge, 0);
            lv2_atom_forge_object(&forge, &object, 0, uris.timePosition);
            lv2_atom_forge_key(&forge, uris.timeFrame);
            lv2_atom_forge_long(&forge, frame);
            lv2_atom_forge_key(&forge, uris.timeSpeed);
            lv2_atom_forge_float(&forge, 1.0f);
            lv2_atom_forge_key(&forge, uris.timeBeatsPerMinute);
            lv2_atom_forge_float(&forge, static_cast<float>(*tempo));
            lv2_atom_forge_key(&forge, uris.timeBeatsPerBar);
            lv2_atom_forge_float(&forge, 4.0f);
            lv2_atom_forge_key(&forge, uris.timeBeatUnit);
            lv2_atom_forge_int(&forge, 4);
            lv2_atom_forge_key(&forge, uris.timeBeat);
            lv2_atom_forge_double(&forge, beats);
            lv2_atom_forge_key(&forge, uris.timeBar);
            lv2_atom_forge_long(&forge, static_cast<int64_t>(beats / 4.0));
            lv2_atom_forge_key(&forge, uris.timeBarBeat);
            lv2_atom_forge_float(&forge, static_cast<float>(std::fmod(beats, 4.0)));
            lv2_atom_forge_pop(&forge, &object);
        }
        // Changes stand ahead of the requests in the sequence, so a parameter set and asked for in
        // the same block is set first.
        if (first)
            for (const auto& [property, value] : pending)
            {
                LV2_Atom_Forge_Frame object;
                lv2_atom_forge_frame_time(&forge, 0);
                lv2_atom_forge_object(&forge, &object, 0, uris.patchSet);
                lv2_atom_forge_key(&forge, uris.patchProperty);
                lv2_atom_forge_urid(&forge, property);
                lv2_atom_forge_key(&forge, uris.patchValue);
                lv2_atom_forge_float(&forge, value);
                lv2_atom_forge_pop(&forge, &object);
            }
        if (first)
            for (const auto property : requests)
            {
                LV2_Atom_Forge_Frame object;
                lv2_atom_forge_frame_time(&forge, 0);
                lv2_atom_forge_object(&forge, &object, 0, uris.patchGet);
                if (property != 0)
                {
                    lv2_atom_forge_key(&forge, uris.patchProperty);
                    lv2_atom_forge_urid(&forge, property);
                }
                lv2_atom_forge_pop(&forge, &object);
            }
        lv2_atom_forge_pop(&forge, &sequence);
        first = false;
    }
    pending.clear();
    requests.clear();
    transportChanged = false;

    // Outputs: empty chunks of the whole buffer's size, for the plug-in to write into.
    for (const auto index : atomOuts)
    {
        auto* atom = reinterpret_cast<LV2_Atom*>(atoms[index].data());
        // The size leaves out the atom's header: 8193 words are 65544 bytes, less 8 gives 65536.
        // It is set anew for each block, because the plug-in replaces it with the size of what it
        // wrote.
        atom->size = static_cast<uint32_t>(atoms[index].size() * sizeof(uint64_t) - sizeof(LV2_Atom));
        atom->type = forgeState->forge.Chunk;
    }
}

void Lv2Plugin::readOutput()
{
    const LV2_Atom_Forge& forge = forgeState->forge;
    for (const auto index : atomOuts)
    {
        const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(atoms[index].data());
        // A plug-in that wrote nothing leaves the chunk type from writeInput in place, so such a
        // port is passed over.
        if (sequence->atom.type != forge.Sequence)
            continue;
        LV2_ATOM_SEQUENCE_FOREACH(sequence, event)
        {
            if (event->body.type != forge.Object)
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
            if (object->body.otype != uris.patchSet)
                continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            // Keys that the object lacks leave their pointers null, hence the checks below. The 0
            // ends the argument list.
            lv2_atom_object_get(object, uris.patchProperty, &property, uris.patchValue, &value, 0);
            if (property != nullptr && property->type == forge.URID && value != nullptr &&
                value->type == forge.Float)
                if (const char* uri = urids.unmap(reinterpret_cast<const LV2_Atom_URID*>(property)->body))
                {
                    const float v = reinterpret_cast<const LV2_Atom_Float*>(value)->body;
                    // reported keeps the latest value for a URI, reportLog the whole history. The
                    // logged frame is the start of the block, since run moves frame on after this
                    // call.
                    reported[uri] = v;
                    reportLog.push_back({frame, uri, v});
                }
        }
    }
}

void Lv2Plugin::run(const std::vector<const float*>& inputs, const std::vector<float*>& outputs, int frames)
{
    if (frames < 0 || frames > maxBlock || inputs.size() != audioIns.size() ||
        outputs.size() != audioOuts.size())
        throw Lv2Error("a block that does not fit the plug-in's ports or its maximum size");
    activate();
    // LV2 connects input ports through a non-const pointer as well, though the plug-in is only
    // meant to read them. Audio is connected anew for each block, as the caller's buffers may
    // differ.
    for (size_t i = 0; i < inputs.size(); ++i)
        lilv_instance_connect_port(instance, audioIns[i], const_cast<float*>(inputs[i]));
    for (size_t i = 0; i < outputs.size(); ++i)
        lilv_instance_connect_port(instance, audioOuts[i], outputs[i]);
    writeInput();
    lilv_instance_run(instance, static_cast<uint32_t>(frames));
    readOutput();
    frame += frames;
}

void Lv2Plugin::saveState(const std::string& directory)
{
    // lilv takes a plain function pointer, so the lambda captures nothing and gets the object
    // through self. A null result with size and type 0 means that there is no value.
    const auto portValue = [](const char* symbol, void* self, uint32_t* size, uint32_t* type) -> const void*
    {
        auto& host = *static_cast<Lv2Plugin*>(self);
        const int index = host.portIndex(symbol);
        *size = 0;
        *type = 0;
        if (index < 0 || host.info.ports[static_cast<size_t>(index)].kind != Lv2Port::Kind::control)
            return nullptr;
        *size = sizeof(float);
        *type = host.urids.map(LV2_ATOM__Float);
        return &host.controls[static_cast<size_t>(index)];
    };
    LilvState* state = lilv_state_new_from_instance(
        plugin, instance, urids.mapping(), nullptr, nullptr, nullptr, directory.c_str(), portValue, this,
        LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    if (state == nullptr)
        throw Lv2Error("the plug-in gave no state");
    const int result = lilv_state_save(world.get(), urids.mapping(), urids.unmapping(), state, nullptr,
                                       directory.c_str(), "state.ttl");
    lilv_state_free(state);
    if (result != 0)
        throw Lv2Error("cannot save the state to " + directory);
}

void Lv2Plugin::restoreState(const std::string& file)
{
    LilvState* state = lilv_state_new_from_file(world.get(), urids.mapping(), nullptr, file.c_str());
    if (state == nullptr)
        throw Lv2Error("cannot read a state from " + file);
    restore(state);
}

void Lv2Plugin::loadPreset(const std::string& presetUri)
{
    LilvNode* node = lilv_new_uri(world.get(), presetUri.c_str());
    // Brings the preset's own statements into the world, from which the state is then built.
    lilv_world_load_resource(world.get(), node);
    LilvState* state = lilv_state_new_from_world(world.get(), urids.mapping(), node);
    lilv_node_free(node);
    if (state == nullptr)
        throw Lv2Error("no preset " + presetUri);
    restore(state);
}

// Takes over state and frees it, so callers must not use it afterwards. Port values come back
// through setPort into the connected controls; the plug-in's own data goes through its state
// interface.
void Lv2Plugin::restore(LilvState* state)
{
    const auto setPort = [](const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
    {
        auto& host = *static_cast<Lv2Plugin*>(self);
        const int index = host.portIndex(symbol);
        if (index >= 0 && size == sizeof(float) && type == host.urids.map(LV2_ATOM__Float))
            host.controls[static_cast<size_t>(index)] = *static_cast<const float*>(value);
    };
    lilv_state_restore(state, instance, setPort, this, 0, features.data());
    lilv_state_free(state);
}
} // namespace vesk::tools
