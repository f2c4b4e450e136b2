#pragma once

#include "engine/DelayLine.h"
#include "engine/Ducker.h"
#include "engine/GainRamp.h"
#include "engine/Glide.h"
#include "engine/LaneSets.h"
#include "engine/LoopFilters.h"
#include "engine/OnsetDetector.h"
#include "engine/PingPongRouting.h"
#include "engine/RunBuffer.h"
#include "engine/SampleRateRange.h"
#include "engine/SaturatorSwitch.h"
#include "engine/StereoWidth.h"
#include "engine/TapeSaturator.h"
#include "engine/WowFlutter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace vesk::engine
{
namespace signalpath
{
template <typename Lanes> struct Levels; // SignalPathRuns.h
}

// What one block of the signal path needs from the parameters, already checked and limited.
struct BlockSettings
{
    double delayL = 0.0, delayR = 0.0; // samples, within the line's shortest and longest delay
    float feedback = 0.0f, mix = 0.0f; // gains, 0 .. 1
    bool pingPong = false;             // and two channels
    bool dry = true;                   // the input in the output, beside the echoes
    float lowCut = 120.0f, highCut = 7000.0f, drive = 0.0f, mod = 0.0f, duck = 0.0f, width = 100.0f;
    bool highQualitySaturation = false; // the saturator oversampled, without folded harmonics
};

// The delay's signal path: read the line with interpolation and modulation, saturate the
// feedback, route straight or ping-pong, filter, write, duck, widen, add to the dry signal (or,
// on a send, give the echoes alone), detect onsets. Every setting that can move glides into its new value, so
// automation never clicks; a setting at rest costs nothing per sample.
//
// A block goes in runs of up to 64 samples, each stage handling a whole run for both channels at
// once, four samples at a time where the samples do not depend on each other. Only the loop
// filters (with the write into the line) and the envelopes go sample by sample, the two channels
// side by side. The read heads are at least 8 samples behind the write head, and a run goes in
// pieces no longer than the shortest read delay in it, so a piece's reads never wait for its own
// writes.
class SignalPath
{
public:
    SignalPath(std::atomic<float>& onsetLevel, std::atomic<int>& onsetCount) : onsets(onsetLevel, onsetCount)
    {
    }

    // The rates the path is built and tested for. Outside them it stays unprepared.
    static constexpr double lowestSampleRate = SampleRateRange::lowest;
    static constexpr double highestSampleRate = SampleRateRange::highest;
    static bool supportsSampleRate(double rate) noexcept { return SampleRateRange::contains(rate); }

    // Silence in the line, fresh filters, envelopes and phases. The gains start at `feedback` and
    // `mix`; everything else starts at the first block's settings. Returns false (and the path
    // is unprepared) for a rate it does not support. Allocates.
    bool prepare(double sampleRate, float feedback, float mix);
    // The same fresh start at the prepared rate, without allocating (a host's reset between
    // blocks). Nothing when unprepared.
    void restart(float feedback, float mix) noexcept;
    bool isPrepared() const noexcept { return prepared; }

    double getSampleRate() const noexcept { return sampleRate; }
    static constexpr double shortestDelay = DelayLine::minDelay;

    // The largest magnitudes of a block, per channel (for a mono block both are the one
    // channel's), of the input once what is not a finite number was silenced, and of the output.
    struct Peaks
    {
        float input[2] = {0.0f, 0.0f};
        float output[2] = {0.0f, 0.0f};
    };

    // Processes `numChannels` (1 or 2) channels of `buffer` in place. Only when prepared. Input
    // samples that are not finite numbers are silence; output samples that fail to be (when the
    // arithmetic overflowed) are silenced, and the path starts again from silence.
    Peaks process(juce::AudioBuffer<float>& buffer, int numChannels, const BlockSettings& settings) noexcept;

    // Back to silence after arithmetic went wrong: the line and the filter states, nothing else.
    void recover() noexcept;

    // Which lane set runs the stages: the widest this build and processor have (the default),
    // or another available one (an unavailable one gives the widest). All give the same
    // samples; tests compare them.
    void setLaneSet(LaneSet set) noexcept;
    LaneSet getLaneSet() const noexcept { return laneSet; }

    // Glide times of the settings that the parameters move.
    static constexpr double delayGlideSeconds = 0.06;
    static constexpr double gainGlideSeconds = 0.03; // feedback and mix
    static constexpr double modGlideSeconds = 0.06;
    static constexpr double colourGlideSeconds = 0.03; // drive, duck, width
    static constexpr double cutoffGlideSeconds = 0.03;
    static constexpr double routingFadeSeconds = 0.02;
    static constexpr double dryFadeSeconds = 0.02;

private:
    void setBlock(const BlockSettings& settings) noexcept;
    static float silenceFailures(float* samples, int n) noexcept; // returns the peak of the rest

    template <typename Lanes> void processRuns(float* left, float* right, int numSamples) noexcept;
    template <typename Lanes>
    void processRun(float* left, float* right, int n, signalpath::Levels<Lanes>& levels) noexcept;
    // The per-sample values of a run that the pieces of it share.
    struct RunGains
    {
        const float *feedback, *mix, *duckDepths, *widths, *oversampledShares;
        const float *wetEchoL, *wetEchoR; // the echoes heard
        const float* dry;                 // nothing while the dry signal rests on
    };
    template <typename Lanes>
    void processPiece(float* left, float* right, int start, int n, const RunGains& gains,
                      signalpath::Levels<Lanes>& levels) noexcept;
    template <typename Lanes, typename Filters>
    Filters processPieceWith(Filters filters, float* left, float* right, int start, int n,
                             const RunGains& gains, signalpath::Levels<Lanes>& levels) noexcept;
    template <typename Lanes>
    static void writeOutput(float* out, typename Lanes::F4 samples, int count, typename Lanes::F4& peak,
                            signalpath::Levels<Lanes>& levels) noexcept;

#if VESK_BUILDS_AVX2
    void processRunsAvx2(float* left, float* right, int numSamples) noexcept; // SignalPathAvx2.cpp
#endif

    // A channel's read delays over a run: one for all (`steady`) or one per sample in `delays`.
    struct Reads
    {
        bool steady = true;
        double delay = 0.0;
        double shortest = 0.0;
    };
    template <typename Lanes>
    void read(int channel, int headPosition, const Reads& reads, const double* delays, float* out,
              int n) const noexcept;
    // With `earlierDelays`, also the same reads `earlier` samples sooner.
    template <typename Lanes>
    Reads planReads(Glide& glide, const float* offsets, float offsetScale, double* delays, int n,
                    double* earlierDelays = nullptr, double earlier = 0.0,
                    Reads* earlierReads = nullptr) noexcept;

    bool prepared = false;
    bool firstBlock = true;
    double sampleRate = 48000.0;
    LaneSet laneSet = widestAvailable();

    DelayLine delayLine;
    Glide delayTimeL, delayTimeR;
    GainRamp feedbackRamp, mixRamp;
    LoopFilters loopFilters;
    TapeSaturator saturator;
    SaturatorSwitch saturatorSwitch;
    PingPongRouting routing;
    WowFlutter wowFlutter;
    Ducker ducker;
    StereoWidth width;
    GlidingFactor dryLevel{1.0f}; // the dry signal's gain in the output, 0 or 1 at rest
    OnsetDetector onsets;

    // What one run hands from stage to stage.
    RunBuffer<float> dryL{}, dryR{}, inputPeaks{}, offsets{}, echoL{}, echoR{}, onsetEnvelopes{};
    RunBuffer<double> delaysL{}, delaysR{};
    // The oversampled saturator's reads, its latency sooner, kept that much longer: late by its
    // latency they are the echoes themselves (while the delays rest exactly, and the wet signal
    // while it runs alone: one read for both), after the last latency's worth of the run before.
    static constexpr int earlyKept = Oversampler::latency;
    std::array<float, earlyKept + maxRunLength + 8> earlyEchoL{}, earlyEchoR{};
    RunBuffer<float> wetEchoL{}, wetEchoR{};
    RunBuffer<double> earlyDelaysL{}, earlyDelaysR{};
    std::array<float, maxRunLength + 8> oversampledL{}, oversampledR{};
    // The filtered line inputs of a run, with room for one sample before the first (the filters
    // may hand over the sample before).
    std::array<float, maxRunLength + 5> filteredBufferL{}, filteredBufferR{};
    float* filteredL() noexcept
    {
        return filteredBufferL.data() + 1;
    }
    float* filteredR() noexcept
    {
        return filteredBufferR.data() + 1;
    }

    // What the last block's runs measured.
    Peaks peaks;
    bool outputFailed = false;
};
} // namespace vesk::engine
