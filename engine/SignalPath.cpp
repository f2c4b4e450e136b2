/*
 * Prepares the delay's signal path and drives it block by block. Each block first hands its
 * settings to the stages, then the run code of the chosen lane set works on the audio in place,
 * and last comes the check for failed arithmetic. A successful prepare must come first; it ends in
 * restart, which empties the state and sets the glide lengths. The firstBlock flag makes the next
 * block jump to its settings.
 */
#include "engine/SignalPath.h"

#include "engine/SignalPathRuns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vesk::engine
{
namespace
{
// Rounds down: 0.03 s at 11025 Hz is 330.75, so 330 samples.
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
    saturator.prepareOversampling();
    // Comes last because restart returns early unless prepared is set, and works out its glide
    // lengths from sampleRate.
    restart(feedback, mix);
    return true;
}

void SignalPath::restart(float feedback, float mix) noexcept
{
    if (!prepared)
        return;
    delayLine.restart();

    // The shortest delay is only a valid starting value; the first block jumps both glides to its
    // own delays.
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
    // The oversampled saturator runs until its filters' memory holds only fresh samples.
    saturatorSwitch.prepare(sampleRate, 2 * Oversampler::latency + 1);
    // These filters and the early echoes carry samples from one run to the next, so without this
    // the old sound would leak into the fresh start.
    saturator.resetOversampling();
    earlyEchoL.fill(0.0f);
    earlyEchoR.fill(0.0f);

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
    saturatorSwitch.setBlock(s.highQualitySaturation);

    // The first block after preparation starts at its own settings instead of gliding in.
    if (firstBlock)
    {
        // Must follow the calls above, since each jump or settle goes to the target just set. The
        // gain ramps are not among them: restart already gave them their starting values.
        firstBlock = false;
        delayTimeL.jumpTo(delayTimeL.getTarget());
        delayTimeR.jumpTo(delayTimeR.getTarget());
        saturator.settle();
        routing.settle();
        wowFlutter.settle();
        ducker.settle();
        width.settle();
        dryLevel.settle();
        saturatorSwitch.settle();
    }
}

void SignalPath::recover() noexcept
{
    // A bad sample in any of these would go round the loop again. Gains and glides keep their
    // positions, so the settings do not jump.
    delayLine.clear();
    loopFilters.resetStates();
    saturator.resetOversampling();
}

SignalPath::Peaks SignalPath::process(juce::AudioBuffer<float>& buffer, int numChannels,
                                      const BlockSettings& settings) noexcept
{
    setBlock(settings);

    float* const left = buffer.getWritePointer(0);
    float* const right = numChannels == 2 ? buffer.getWritePointer(1) : nullptr;
    delayLine.beginWriting();
    const int n = buffer.getNumSamples();
    switch (laneSet)
    {
    // A set that was not built has no break of its own and falls through to the next narrower one,
    // down to the portable set.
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

    // Finite input gives finite output unless the arithmetic failed (an input near the float
    // limit, say): then the failed samples are silenced and the path starts again from silence.
    if (outputFailed)
    {
        // Measured again because the peaks of the runs may include the failed samples. A mono
        // block reports its one channel twice.
        peaks.output[0] = silenceFailures(left, n);
        peaks.output[1] = right != nullptr ? silenceFailures(right, n) : peaks.output[0];
        recover();
    }
    // The filters' input is bounded, so this only fails when the arithmetic did; start again
    // from silence rather than feed the failure back for seconds.
    else if (!loopFilters.isHealthy())
    {
        recover();
    }
    return peaks;
}

float SignalPath::silenceFailures(float* samples, int n) noexcept
{
    float largest = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        // A finite number minus itself is 0, while infinity and NaN both give NaN, which equals
        // nothing. This relies on strict floating-point rules; fast-math options could remove the
        // test.
        if (!(samples[i] - samples[i] == 0.0f))
            samples[i] = 0.0f;
        largest = std::max(largest, std::abs(samples[i]));
    }
    return largest;
}

void SignalPath::setLaneSet(LaneSet set) noexcept
{
    // The switch in process does not check again, so only an available set may be stored.
    laneSet = isAvailable(set) ? set : widestAvailable();
}
} // namespace vesk::engine
