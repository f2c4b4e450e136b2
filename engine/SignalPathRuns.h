#pragma once

// The run loop of the signal path, stage by stage, for any lane set: included by the files that
// instantiate it for their sets (SignalPath.cpp, SignalPathAvx2.cpp).
#include "engine/SignalPath.h"

#include <algorithm>

namespace vesk::engine
{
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
