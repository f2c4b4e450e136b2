#pragma once

#include "Lv2Description.h"
#include "Lv2World.h"
#include "UridMap.h"

#include <lv2/options/options.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vesk::tools
{
// One instance of any LV2 audio plug-in, hosted the way a DAW does it: every port connected,
// control ports set by symbol, patch parameters set and asked for by URI through the control input, the
// transport sent as time:Position with every block, audio run in blocks of at most the size given
// at creation, and the state saved and restored through lilv.
class Lv2Plugin
{
public:
    Lv2Plugin(const Lv2World& world, const std::string& uri, double sampleRate, int maxBlockSize);
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    const Lv2Description& description() const { return info; }
    int audioInputs() const { return static_cast<int>(audioIns.size()); }
    int audioOutputs() const { return static_cast<int>(audioOuts.size()); }

    // A control input port by symbol, else a parameter by URI or by the URI's local name (sent
    // with the next block). Throws Lv2Error for a name the plug-in does not have.
    void set(const std::string& name, float value);
    float control(const std::string& symbol) const;

    // Asks for the parameter values with the next block (a patch:Get on the control input): for
    // one parameter by URI or the URI's local name, or for all (empty). Throws Lv2Error for a name
    // the plug-in does not have.
    void ask(const std::string& name = {});

    // The parameter values the plug-in reported on its control output, by URI (latest wins).
    const std::map<std::string, float>& reportedParameters() const { return reported; }

    // Every value reported, in order, with the first frame of the block that brought it.
    struct Report
    {
        int64_t frame;
        std::string uri;
        float value;
    };
    const std::vector<Report>& reports() const { return reportLog; }

    // Rolling at this tempo from frame 0, or no transport at all. The position goes with every
    // block, or (`onlyWhenChanged`) with the next block only, as many hosts send it.
    void setTempo(std::optional<double> bpm, bool onlyWhenChanged = false)
    {
        tempo = bpm;
        transportChanged = true;
        transportEveryBlock = !onlyWhenChanged;
    }

    void activate();
    void deactivate();

    // One block; a pointer per audio port, in port order.
    void run(const std::vector<const float*>& inputs, const std::vector<float*>& outputs, int frames);

    // The state as lilv saves it: DIRECTORY/state.ttl (and what the plug-in adds beside it).
    void saveState(const std::string& directory);
    void restoreState(const std::string& file);
    // One of the plug-in's presets, as a host's preset menu loads it.
    void loadPreset(const std::string& presetUri);

private:
    int portIndex(const std::string& symbol) const;
    const Lv2Parameter* findParameter(const std::string& name) const;
    void restore(LilvState* state); // and frees it
    void writeInput();
    void readOutput();

    const Lv2World& world;
    const LilvPlugin* plugin;
    Lv2Description info;
    UridMap urids;
    double rate;
    int maxBlock;

    std::vector<LV2_Options_Option> options;
    int32_t blockLimits[2]{};
    int32_t sequenceBytes = 0;
    float sampleRateOption = 0.0f;
    std::vector<LV2_Feature> featureStore;
    std::vector<const LV2_Feature*> features;

    LilvInstance* instance = nullptr;
    bool active = false;
    std::vector<float> controls;             // by port index
    std::vector<std::vector<float>> cvPorts; // unused CV ports get a buffer of their own
    std::vector<std::vector<uint64_t>> atoms;
    std::vector<uint32_t> audioIns, audioOuts, atomIns, atomOuts;

    struct Forge;
    std::unique_ptr<Forge> forgeState;
    struct Uris
    {
        LV2_URID patchSet = 0, patchGet = 0, patchProperty = 0, patchValue = 0;
        LV2_URID timePosition = 0, timeFrame = 0, timeSpeed = 0, timeBeatsPerMinute = 0, timeBeatsPerBar = 0,
                 timeBeatUnit = 0, timeBeat = 0, timeBar = 0, timeBarBeat = 0;
    } uris;
    std::vector<std::pair<LV2_URID, float>> pending;
    std::vector<LV2_URID> requests; // 0: every parameter
    std::map<std::string, float> reported;
    std::vector<Report> reportLog;
    std::optional<double> tempo;
    bool transportChanged = false, transportEveryBlock = true;
    int64_t frame = 0;
};
} // namespace vesk::tools
