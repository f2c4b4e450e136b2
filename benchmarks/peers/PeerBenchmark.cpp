// vesk-bench-peers: VESK against Calf Vintage Delay, side by side in one run. Both get the same
// noise at 48 kHz in the same blocks, in turns, several times over; the figures are the medians of
// the thread CPU time per stereo frame, and the ratios of those medians. A benchmark: pin it to
// one core (taskset -c N) on a quiet machine; nothing here is a test.
#include "../VeskCases.h"
#include "CalfVintageDelay.h"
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
constexpr double sampleRate = 48000.0;
constexpr std::array<int, 3> blockSizes{32, 128, 512};
// Has to stay the largest entry of blockSizes: the effects are prepared for it, and both the noise
// and the output buffers get their size from it.
constexpr int largestBlock = 512;

struct Options
{
    int rounds = 7;
    double seconds = 1.0;
    // An empty path means that no VST3 is loaded, which is what --no-vst3 sets.
    std::string vst3 = VESK_BENCH_VST3_BUNDLE;
};

[[noreturn]] void usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--rounds N] [--seconds S] [--vst3 BUNDLE | --no-vst3]\n"
                 "  --rounds   turns each contender takes per case and block size (default 7)\n"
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

// VESK's settings as the VST3 sees them: parameter titles and normalised values.
Vst3Effect::Parameters vst3Parameters(const VeskCase& setting)
{
    // This processor never handles audio. It supplies the titles and ranges, so the normalised
    // values follow the engine's own conversion.
    vesk::engine::DelayProcessor reference;
    Vst3Effect::Parameters parameters;
    for (const auto& [id, value] : setting.settings)
    {
        auto* parameter = reference.parameters.getParameter(id);
        // Vst3Effect looks parameters up by exact title, so the name is taken at up to 128
        // characters rather than shortened for display.
        parameters.emplace_back(parameter->getName(128).toStdString(),
                                static_cast<double>(parameter->convertTo0to1(value)));
    }
    return parameters;
}

struct Contenders
{
    // A null pointer marks a contender that is not available; the warm-up and the rounds skip it.
    std::unique_ptr<StereoEffect> calf, processor, vst3;
};
} // namespace

int main(int argc, char** argv)
{
    // Parsed before JUCE starts, because usage leaves through std::exit, which does not destroy
    // main's locals.
    const auto options = parse(argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework; // the parameter state needs its message machinery

    std::printf("VESK against Calf Vintage Delay: thread CPU time per stereo frame at 48 kHz, the same\n"
                "noise in the same blocks, median of %d turns of %.2f s each, taken in alternation.\n\n",
                options.rounds, options.seconds);

    std::optional<Lv2World> world;
    std::string calfMissing;
    try
    {
        world.emplace();
        // The result is not used: the lookup is there so that an Lv2Error shows up before any
        // effect is built. Its text in calfMissing then serves as the flag for leaving Calf out.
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

    // Stays null when the bundle is switched off or fails to load, and the run goes on without the
    // VST3.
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

    const auto& cases = veskCases();
    // Declared after `world` and `module`, so the effects are destroyed before the objects they
    // were made from.
    std::vector<Contenders> contenders(cases.size());
    for (size_t c = 0; c < cases.size(); ++c)
    {
        // Each case gets its own instances, so no settings have to change, and no glide has to
        // settle, between timed turns.
        if (calfMissing.empty())
            contenders[c].calf = std::make_unique<CalfVintageDelay>(*world, sampleRate, largestBlock);
        contenders[c].processor = std::make_unique<VeskProcessor>(cases[c], sampleRate, largestBlock);
        if (module != nullptr)
            contenders[c].vst3 = std::make_unique<Vst3Effect>(*module, sampleRate, largestBlock,
                                                              vst3Parameters(cases[c]), benchmarkTempo);
    }

    // The integer division cuts a turn down to whole blocks of 512, which 32 and 128 divide as
    // well. One second is 48000 / 512 = 93 blocks, or 47616 frames.
    const int frames = static_cast<int>(options.seconds * sampleRate) / largestBlock * largestBlock;
    const Noise noise(static_cast<int>(2 * sampleRate));

    // Each contender runs 2 s first: lines filled, settings arrived, caches and branch predictors
    // warm.
    for (auto& set : contenders)
        for (auto* effect : {set.calf.get(), set.processor.get(), set.vst3.get()})
            if (effect != nullptr)
                measure(*effect, noise, largestBlock, static_cast<int>(2 * sampleRate));

    // times[case][block][contender] over the rounds; each round changes who goes first.
    std::map<std::tuple<size_t, int, int>, std::vector<double>> times;
    for (int round = 0; round < options.rounds; ++round)
        for (size_t c = 0; c < cases.size(); ++c)
            for (const int block : blockSizes)
            {
                // The position in this array is the contender's number in the keys of `times`, and
                // the table below reads it back: 0 is Calf, 1 the processor, 2 the VST3.
                StereoEffect* order[3] = {contenders[c].calf.get(), contenders[c].processor.get(),
                                          contenders[c].vst3.get()};
                for (int k = 0; k < 3; ++k)
                {
                    // Round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1, so slow
                    // drifts of the machine do not always hit the same contender.
                    const int who = (k + round) % 3;
                    if (order[who] != nullptr)
                        times[{c, block, who}].push_back(measure(*order[who], noise, block, frames));
                }
            }

    std::printf("Calf Vintage Delay (LV2): %s\n", CalfVintageDelay::describeSettings().c_str());
    for (const auto& setting : cases)
        std::printf("VESK %s: %s\n", setting.name.c_str(), setting.description.c_str());
    std::printf("\n%-11s %5s  %10s  %10s %7s  %10s %7s\n", "case", "block", "Calf", "VESK proc", "ratio",
                "VESK VST3", "ratio");
    std::printf("%-11s %5s  %10s  %10s %7s  %10s %7s\n", "", "", "ns/frame", "ns/frame", "", "ns/frame", "");
    for (size_t c = 0; c < cases.size(); ++c)
        for (const int block : blockSizes)
        {
            auto cell = [&](int who) -> std::optional<double>
            {
                // A contender that was never measured has no entry, and find reports that without
                // adding an empty vector, which median could not handle.
                const auto found = times.find({c, block, who});
                if (found == times.end())
                    return std::nullopt;
                return median(found->second);
            };
            const auto calf = cell(0), processor = cell(1), vst3 = cell(2);
            auto number = [](std::optional<double> v)
            { return v ? juce::String(*v, 1).toStdString() : std::string("-"); };
            // Above 1 means VESK costs more than Calf: 30 ns against 20 ns prints 1.50. A dash
            // appears when either figure is absent.
            auto ratio = [&](std::optional<double> v)
            { return v && calf ? juce::String(*v / *calf, 2).toStdString() : std::string("-"); };
            // The temporary strings behind these c_str() calls live until the whole printf
            // statement ends.
            std::printf("%-11s %5d  %10s  %10s %7s  %10s %7s\n", cases[c].name.c_str(), block,
                        number(calf).c_str(), number(processor).c_str(), ratio(processor).c_str(),
                        number(vst3).c_str(), ratio(vst3).c_str());
        }
    return 0;
}
