#include "engine/SignalPath.h"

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
#if VESK_HAS_SSE2
    if (arithmetic == Arithmetic::fastest)
        processRuns<lanes::Fastest>(left, right, buffer.getNumSamples());
    else
#endif
        processRuns<lanes::portable::Set>(left, right, buffer.getNumSamples());

    // The filters' input is bounded, so this only fails when the arithmetic did; start again
    // from silence rather than feed the failure back for seconds.
    if (!loopFilters.isHealthy())
        recover();
}

template <typename Lanes> void SignalPath::processRuns(float* left, float* right, int numSamples) noexcept
{
    // A run never crosses the end of the line, so that its writes are one stretch.
    for (int start = 0; start < numSamples;)
    {
        const int n = std::min({maxRunLength, numSamples - start, delayLine.roomBeforeWrap()});
        processRun<Lanes>(left + start, right != nullptr ? right + start : nullptr, n);
        start += n;
    }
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

template <typename Lanes> void SignalPath::processRun(float* left, float* right, int n) noexcept
{
    // The dry input, kept (groups of four may run past a short run), and its peaks.
    for (int i = 0; i < n; i += 4)
    {
        const int count = std::min(4, n - i);
        const auto l = lanes::loadFirst<Lanes>(left + i, count);
        const auto r = right != nullptr ? lanes::loadFirst<Lanes>(right + i, count) : l;
        Lanes::store(dryL.data() + i, l);
        Lanes::store(dryR.data() + i, r);
        Lanes::store(peaks.data() + i, max(abs(l), abs(r)));
    }

    // What does not depend on the audio: the gains and the read heads.
    const float* feedback = feedbackRamp.next(n);
    const float* mix = mixRamp.next(n);
    const float* runOffsets = wowFlutter.run<Lanes>(offsets.data(), n) ? offsets.data() : nullptr;
    const auto readsL = planReads(delayTimeL, runOffsets, 1.0f, delaysL.data(), n);
    const auto readsR = planReads(delayTimeR, runOffsets, 0.9f, delaysR.data(), n);
    const int head = delayLine.getWritePosition();

    // Pieces no longer than the shortest read delay: a read then touches a sample of its own
    // piece only with the weight 0 (a delay of exactly the piece's length).
    const int piece = std::clamp(static_cast<int>(std::min(readsL.shortest, readsR.shortest)), 8, n);
    for (int s = 0; s < n; s += piece)
    {
        const int m = std::min(piece, n - s);
        if (readsL.steady)
            delayLine.readAll<Lanes>(0, head + s, readsL.delay, echoL.data() + s, m);
        else
            delayLine.readEach(0, head + s, delaysL.data() + s, echoL.data() + s, m);
        if (readsR.steady)
            delayLine.readAll<Lanes>(1, head + s, readsR.delay, echoR.data() + s, m);
        else
            delayLine.readEach(1, head + s, delaysR.data() + s, echoR.data() + s, m);

        // Saturated feedback plus input, straight or crossed, through the loop filters into the
        // line.
        saturator.process<Lanes>(feedback + s, echoL.data() + s, echoR.data() + s, fedBackL.data() + s,
                                 fedBackR.data() + s, m);
        routing.process<Lanes>(dryL.data() + s, dryR.data() + s, fedBackL.data() + s, fedBackR.data() + s,
                               linePairs.data() + 2 * s, m);
        filterAndFollow<Lanes>(s, m);
        delayLine.writePairs<Lanes>(s, filteredPairs.data() + 2 * s, m);
    }
    delayLine.advance(n);

    // With the dry signal off (on a send) or fading, the input goes into the output scaled; the
    // line has had it already.
    if (!dryLevel.isAt(1.0f))
    {
        const float* gains = dryLevel.run(n);
        for (int i = 0; i < n; i += 4)
        {
            const auto g = Lanes::load(gains + i);
            Lanes::store(dryL.data() + i, Lanes::load(dryL.data() + i) * g);
            Lanes::store(dryR.data() + i, Lanes::load(dryR.data() + i) * g);
        }
    }

    // Wet signal: ducked, widened, added to the dry signal.
    const float* depths = ducker.depths(n);
    const float* factors = width.factors(n);
    for (int i = 0; i < n; i += 4)
    {
        const int count = std::min(4, n - i);
        const auto gd = Ducker::gains<Lanes>(Lanes::load(envelopes.data() + i), Lanes::load(depths + i));
        const auto wet = StereoWidth::apply<Lanes>(Lanes::load(echoL.data() + i),
                                                   Lanes::load(echoR.data() + i), Lanes::load(factors + i));
        const auto mx = Lanes::load(mix + i);
        if (right == nullptr)
        {
            lanes::storeFirst<Lanes>(left + i, (mx * wet.mid) * gd + Lanes::load(dryL.data() + i), count);
        }
        else
        {
            lanes::storeFirst<Lanes>(left + i, (mx * wet.left) * gd + Lanes::load(dryL.data() + i), count);
            lanes::storeFirst<Lanes>(right + i, (mx * wet.right) * gd + Lanes::load(dryR.data() + i), count);
        }
    }
}

template <typename Lanes> void SignalPath::filterAndFollow(int start, int n) noexcept
{
    // The part that goes sample by sample: the filters' states and the two envelopes.
    typename LoopFilters::Stereo<Lanes> filters(loopFilters);
    const bool gliding = loopFilters.isGliding();
    for (int i = start; i < start + n; ++i)
    {
        if (gliding)
        {
            loopFilters.nextSample();
            filters.takeCoefficients(loopFilters);
        }
        Lanes::storePair(filteredPairs.data() + 2 * i,
                         filters.process(Lanes::loadPair(linePairs.data() + 2 * i)));
        const float peak = peaks[static_cast<size_t>(i)];
        envelopes[static_cast<size_t>(i)] = ducker.follow(peak);
        onsets.process(peak);
    }
    filters.store(loopFilters);
}
} // namespace vesk::engine
