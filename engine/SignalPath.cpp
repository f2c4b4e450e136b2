#include "engine/SignalPath.h"

#include "engine/SignalPathRuns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vesk::engine
{
namespace
{
int samplesFor(double seconds, double sampleRate)
{
    return static_cast<int>(std::floor(seconds * sampleRate));
}
} // namespace

bool SignalPath::prepare(double newSampleRate, float feedback, float mix)
{
    prepared = supportsSampleRate(newSampleRate);
    if (!prepared)
        return false;

    sampleRate = newSampleRate;
    delayLine.prepare(sampleRate);
    loopFilters.prepare(sampleRate);
    restart(feedback, mix);
    return true;
}

void SignalPath::restart(float feedback, float mix) noexcept
{
    if (!prepared)
        return;
    delayLine.restart();

    for (auto* glide : {&delayTimeL, &delayTimeR})
        glide->reset(samplesFor(delayGlideSeconds, sampleRate), shortestDelay);

    const int gainRamp = samplesFor(gainGlideSeconds, sampleRate);
    feedbackRamp.reset(gainRamp, feedback);
    mixRamp.reset(gainRamp, mix);

    loopFilters.restart();
    loopFilters.setGlideLength(samplesFor(cutoffGlideSeconds, sampleRate));
    saturator.setGlideLength(samplesFor(colourGlideSeconds, sampleRate));
    routing.setGlideLength(samplesFor(routingFadeSeconds, sampleRate));
    wowFlutter.setGlideLength(samplesFor(modGlideSeconds, sampleRate));
    ducker.setGlideLength(samplesFor(colourGlideSeconds, sampleRate));
    width.setGlideLength(samplesFor(colourGlideSeconds, sampleRate));
    dryLevel.setGlideLength(samplesFor(dryFadeSeconds, sampleRate));

    onsets.reset();
    ducker.reset();
    wowFlutter.reset();
    firstBlock = true;
}

void SignalPath::setBlock(const BlockSettings& s) noexcept
{
    delayTimeL.setTarget(static_cast<float>(s.delayL));
    delayTimeR.setTarget(static_cast<float>(s.delayR));

    loopFilters.update(s.lowCut, s.highCut, sampleRate);
    feedbackRamp.setTarget(s.feedback);
    mixRamp.setTarget(s.mix);

    const auto sr = static_cast<float>(sampleRate);
    saturator.setDrive(s.drive);
    routing.setBlock(s.pingPong);
    wowFlutter.setBlock(s.mod, sr);
    ducker.setBlock(s.duck, sr);
    width.setBlock(s.width);
    dryLevel.setTarget(s.dry ? 1.0f : 0.0f);
    onsets.setBlock(sr);

    // The first block after preparation starts at its own settings instead of gliding in.
    if (firstBlock)
    {
        firstBlock = false;
        delayTimeL.jumpTo(delayTimeL.getTarget());
        delayTimeR.jumpTo(delayTimeR.getTarget());
        saturator.settle();
        routing.settle();
        wowFlutter.settle();
        ducker.settle();
        width.settle();
        dryLevel.settle();
    }
}

void SignalPath::recover() noexcept
{
    delayLine.clear();
    loopFilters.resetStates();
}

void SignalPath::process(juce::AudioBuffer<float>& buffer, int numChannels,
                         const BlockSettings& settings) noexcept
{
    setBlock(settings);

    float* const left = buffer.getWritePointer(0);
    float* const right = numChannels == 2 ? buffer.getWritePointer(1) : nullptr;
    delayLine.beginWriting();
    const int n = buffer.getNumSamples();
    switch (laneSet)
    {
    case LaneSet::avx2:
#if VESK_BUILDS_AVX2
        processRunsAvx2(left, right, n);
        break;
#endif
    case LaneSet::sse2:
#if VESK_HAS_SSE2
        processRuns<lanes::sse2::Set>(left, right, n);
        break;
#endif
    case LaneSet::portable:
        processRuns<lanes::portable::Set>(left, right, n);
        break;
    }

    // The filters' input is bounded, so this only fails when the arithmetic did; start again
    // from silence rather than feed the failure back for seconds.
    if (!loopFilters.isHealthy())
        recover();
}

SignalPath::Reads SignalPath::planReads(Glide& glide, const float* runOffsets, float offsetScale,
                                        double* delays, int n) noexcept
{
    // A head wobbled by wow and flutter (the right one by 0.9 of it). A gliding head is placed in
    // double precision, and so is the offset added to a resting one.
    if (runOffsets == nullptr && !glide.isMoving())
    {
        const double d = delayLine.limitRead(glide.getTarget());
        return {true, d, d};
    }
    double shortest = std::numeric_limits<double>::max();
    int i = 0;
    for (; i < n && glide.isMoving(); ++i)
    {
        const float m = runOffsets == nullptr ? 0.0f : offsetScale * runOffsets[i];
        delays[i] = delayLine.limitRead(glide.next() + static_cast<double>(m));
        shortest = std::min(shortest, delays[i]);
    }
    const double resting = glide.getTarget();
    for (; i < n; ++i)
    {
        const float m = runOffsets == nullptr ? 0.0f : offsetScale * runOffsets[i];
        delays[i] = delayLine.limitRead(resting + static_cast<double>(m));
        shortest = std::min(shortest, delays[i]);
    }
    return {false, 0.0, shortest};
}

void SignalPath::setLaneSet(LaneSet set) noexcept
{
    laneSet = isAvailable(set) ? set : widestAvailable();
}
} // namespace vesk::engine
