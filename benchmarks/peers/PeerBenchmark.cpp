// vesk-bench-peers: VESK against Calf Vintage Delay, side by side in one run. All get the same
// noise in the same blocks, in turns, several times over, at 48 kHz and at 192 kHz; the figures are
// the medians of the thread CPU time per stereo frame, and the ratios of those medians. VESK runs
// three ways: its processor called directly, its VST3 through the VST3 interfaces, and its VST3
// through the framework's hosting classes, as DAWs built on the framework run it (that path
// includes the host's own work per block). A benchmark: pin it to one core (taskset -c N) on a
// quiet machine; nothing here is a test.
#include "../VeskCases.h"
#include "CalfVintageDelay.h"
#include "HostedVst3Effect.h"
#include "ParameterSettings.h"
#include "ThreadCpuTime.h"
#include "VeskProcessor.h"
#include "Vst3Effect.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace vesk::tools;

namespace
{
// Where the contenders are measured: sample rate and block size.
struct Situation
{
    double rate;
    int block;
};
constexpr std::array<Situation, 5> situations{
    {{48000.0, 32}, {48000.0, 128}, {48000.0, 512}, {192000.0, 32}, {192000.0, 512}}};
constexpr std::array<double, 2> rates{48000.0, 192000.0};
// Has to stay the largest entry of blockSizes: the effects are prepared for it, and both the noise
// and the output buffers get their size from it.
constexpr int largestBlock = 512;

struct Options
{
    int rounds = 7;
    double seconds = 1.0;
    std::string vst3 = VESK_BENCH_VST3_BUNDLE;
    std::string host = VESK_BENCH_JUCE_HOST;
};

[[noreturn]] void usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--rounds N] [--seconds S] [--vst3 BUNDLE | --no-vst3]\n"
                 "  --rounds   turns each contender takes per case, rate and block size (default 7)\n"
                 "  --seconds  audio per turn (default 1.0)\n"
                 "  --vst3     the VESK.vst3 bundle to load (default: this build's)\n",
                 program);
    std::exit(2);
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // An option that comes last without its value fails each of these tests and ends in usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue)
            options.rounds = std::atoi(argv[++i]);
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else if (arg == "--vst3" && hasValue)
            options.vst3 = argv[++i];
        else if (arg == "--no-vst3")
            options.vst3.clear();
        else
            usage(argv[0]);
    }
    // Text that is not a number becomes 0 through atoi and atof and is turned away here. The
    // negated comparison also catches NaN, which `seconds <= 0.0` would let through.
    if (options.rounds < 1 || !(options.seconds > 0.0))
        usage(argv[0]);
    return options;
}

// Stereo white noise at -12 dBFS peak, the same for every contender.
class Noise
{
public:
    explicit Noise(int frames) : length(frames)
    {
        // The fixed seed repeats the same samples from run to run with the same standard library.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> level(-0.25f, 0.25f);
        for (auto& channel : samples)
        {
            // The extra samples let a block start anywhere below `length` and still be read in one
            // piece. With a length of 96000, 512 frames from 95999 end at index 96510, inside the
            // 96512 samples.
            channel.resize(static_cast<size_t>(frames + largestBlock));
            for (auto& s : channel)
                s = level(random);
        }
    }

    // `frames` samples per channel from `position` on (wrapping at the end).
    std::array<const float*, 2> at(int position) const
    {
        // Only the start wraps: with a length of 96000, position 96256 reads from 256. The
        // pointers refer to this object's own storage, so it has to outlive their use.
        const auto p = static_cast<size_t>(position % length);
        return {samples[0].data() + p, samples[1].data() + p};
    }

private:
    int length;
    std::array<std::vector<float>, 2> samples;
};

// Runs `frames` frames through `effect` in blocks of `block`; returns thread CPU ns per frame.
double measure(StereoEffect& effect, const Noise& noise, int block, int frames)
{
    // Static, so the allocation happens once, ahead of the timed span; every contender overwrites
    // the same buffers.
    static std::array<std::vector<float>, 2> out{std::vector<float>(largestBlock),
                                                 std::vector<float>(largestBlock)};
    float* outputs[2] = {out[0].data(), out[1].data()};
    const double start = threadCpuNanoseconds();
    // The last block is always a full one, so the result is exact only when `frames` is a multiple
    // of `block`. The timed turns are rounded to ensure this; the warm-up's 96000 frames are 187.5
    // blocks of 512, but its result is dropped.
    for (int done = 0; done < frames; done += block)
    {
        const auto inputs = noise.at(done);
        effect.process(inputs.data(), outputs, block);
    }
    return (threadCpuNanoseconds() - start) / frames;
}

// Takes a copy, so sorting leaves the caller's order alone. Needs at least one value; an even
// count averages the middle two, so 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The saved state of a case, as a host stores it in a project.
std::vector<char> stateOf(const VeskCase& setting)
{
    vesk::engine::DelayProcessor reference;
    for (const auto& [id, value] : setting.settings)
        setPlainValue(reference.parameters, id, value);
    reference.setHighQualitySaturation(setting.highQualitySaturation);
    juce::MemoryBlock block;
    reference.getStateInformation(block);
    const auto* bytes = static_cast<const char*>(block.getData());
    return {bytes, bytes + block.getSize()};
}

enum Contender
{
    calf,
    processor,
    vst3,
    hosted,
    contenderCount
};

using Contenders = std::array<std::unique_ptr<StereoEffect>, contenderCount>;
} // namespace

int main(int argc, char** argv)
{
    const auto options = parse(argc, argv);
    // Nothing here needs a display, but the framework (ours and the plug-in's) opens an X connection
    // and, without DISPLAY, takes :0, where a private X server of something else may come and go.
    setenv("DISPLAY", ":99999", 0);
    const juce::ScopedJuceInitialiser_GUI framework; // the parameter state needs its message machinery

    std::printf("VESK against Calf Vintage Delay: thread CPU time per stereo frame, the same noise in the\n"
                "same blocks, median of %d turns of %.2f s of audio each, taken in alternation.\n\n",
                options.rounds, options.seconds);

    std::optional<Lv2World> world;
    std::string calfMissing;
    try
    {
        world.emplace();
        world->plugin(CalfVintageDelay::uri);
    }
    catch (const Lv2Error& e)
    {
        calfMissing = e.what();
    }
    if (!calfMissing.empty())
        std::printf("Calf Vintage Delay is not installed (Debian package calf-plugins): only VESK is\n"
                    "measured, and there are no ratios. (%s)\n\n",
                    calfMissing.c_str());

    std::unique_ptr<Vst3Module> module;
    if (!options.vst3.empty())
    {
        try
        {
            module = std::make_unique<Vst3Module>(options.vst3);
        }
        catch (const Vst3Error& e)
        {
            std::printf("VESK's VST3 is left out: %s (build the VESK_VST3 target, or give --vst3).\n\n",
                        e.what());
        }
    }

    // contenders[rate][case]
    const auto& cases = veskCases();
    std::map<double, std::vector<Contenders>> contenders;
    for (const double rate : rates)
        for (const auto& setting : cases)
        {
            Contenders set;
            const auto state = stateOf(setting);
            if (calfMissing.empty())
                set[calf] = std::make_unique<CalfVintageDelay>(*world, rate, largestBlock);
            set[processor] = std::make_unique<VeskProcessor>(state, rate, largestBlock);
            if (module != nullptr)
            {
                set[vst3] = std::make_unique<Vst3Effect>(*module, rate, largestBlock, state, benchmarkTempo);
                try
                {
                    set[hosted] = std::make_unique<HostedVst3Effect>(options.host, options.vst3, rate,
                                                                     largestBlock, state, benchmarkTempo);
                }
                catch (const Vst3Error& e)
                {
                    std::printf("The hosted VST3 is left out: %s\n\n", e.what());
                }
            }
            contenders[rate].push_back(std::move(set));
        }

    const Noise noise(static_cast<int>(2 * 192000.0));

    // Each contender runs 2 s first: lines filled, settings arrived, caches and branch predictors
    // warm.
    for (auto& [rate, sets] : contenders)
        for (auto& set : sets)
            for (auto& effect : set)
                if (effect != nullptr)
                    measure(*effect, noise, largestBlock, static_cast<int>(2 * rate));

    // times[situation][case][contender] over the rounds; each round changes who goes first.
    std::map<std::tuple<size_t, size_t, int>, std::vector<double>> times;
    for (int round = 0; round < options.rounds; ++round)
        for (size_t where = 0; where < situations.size(); ++where)
        {
            const auto [rate, block] = situations[where];
            const int frames = static_cast<int>(options.seconds * rate) / largestBlock * largestBlock;
            for (size_t c = 0; c < cases.size(); ++c)
                for (int k = 0; k < contenderCount; ++k)
                {
                    const int who = (k + round) % contenderCount;
                    if (auto& effect = contenders[rate][c][static_cast<size_t>(who)])
                        times[{where, c, who}].push_back(measure(*effect, noise, block, frames));
                }
        }

    // Every VESK contender has had the same input in the same blocks, so one more block gives the
    // same samples from each, unless one of them runs other settings than its case.
    for (auto& [rate, sets] : contenders)
        for (size_t c = 0; c < sets.size(); ++c)
        {
            std::array<std::vector<float>, 2> expected, got;
            for (int who : {processor, vst3, hosted})
            {
                auto& effect = sets[c][static_cast<size_t>(who)];
                if (effect == nullptr)
                    continue;
                auto& out = who == processor ? expected : got;
                for (auto& channel : out)
                    channel.assign(largestBlock, 0.0f);
                float* outputs[2] = {out[0].data(), out[1].data()};
                effect->process(noise.at(0).data(), outputs, largestBlock);
                if (who != processor && out != expected)
                    std::printf(
                        "Warning: %s gives other samples than VESK's processor at %.0f kHz in case \"%s\"\n",
                        effect->name().c_str(), rate / 1000.0, cases[c].name.c_str());
            }
        }

    std::printf("Calf Vintage Delay (LV2): %s\n", CalfVintageDelay::describeSettings().c_str());
    for (const auto& setting : cases)
        std::printf("VESK %s: %s\n", setting.name.c_str(), setting.description.c_str());
    std::printf("\n%-6s %-16s %5s  %8s  %9s %5s  %9s %5s  %11s %5s\n", "rate", "case", "block", "Calf",
                "VESK proc", "ratio", "VESK VST3", "ratio", "VESK hosted", "ratio");
    std::printf("%-6s %-16s %5s  %8s  %9s %5s  %9s %5s  %11s %5s\n", "kHz", "", "", "ns/frame", "ns/frame",
                "", "ns/frame", "", "ns/frame", "");
    for (size_t where = 0; where < situations.size(); ++where)
        for (size_t c = 0; c < cases.size(); ++c)
        {
            auto cell = [&](int who) -> std::optional<double>
            {
                const auto found = times.find({where, c, who});
                if (found == times.end())
                    return std::nullopt;
                return median(found->second);
            };
            const auto peer = cell(calf);
            auto number = [](std::optional<double> v)
            { return v ? juce::String(*v, 1).toStdString() : std::string("-"); };
            auto ratio = [&](std::optional<double> v)
            { return v && peer ? juce::String(*v / *peer, 2).toStdString() : std::string("-"); };
            const auto proc = cell(processor), plug = cell(vst3), host = cell(hosted);
            std::printf("%-6s %-16s %5d  %8s  %9s %5s  %9s %5s  %11s %5s\n",
                        juce::String(situations[where].rate / 1000.0, 0).toRawUTF8(), cases[c].name.c_str(),
                        situations[where].block, number(peer).c_str(), number(proc).c_str(),
                        ratio(proc).c_str(), number(plug).c_str(), ratio(plug).c_str(), number(host).c_str(),
                        ratio(host).c_str());
        }
    return 0;
}
