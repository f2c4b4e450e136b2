#pragma once

// The run loop of the signal path, stage by stage, for any lane set: included by the files that
// instantiate it for their sets (SignalPath.cpp, SignalPathAvx2.cpp).
#include "engine/SignalPath.h"

#include <algorithm>
#include <limits>

namespace vesk::engine
{
namespace signalpath
{
// The peaks of a block so far, four lanes per channel, and whether an output sample failed to be a
// number (then a lane of `failed` is NaN: x - x is 0 for every finite x).
template <typename Lanes> struct Levels
{
    typename Lanes::F4 inputL, inputR, outputL, outputR, failed;

    explicit Levels(typename Lanes::F4 zero) noexcept
        : inputL(zero), inputR(zero), outputL(zero), outputR(zero), failed(zero)
    {
    }

    void output(typename Lanes::F4& peak, typename Lanes::F4 samples) noexcept
    {
        peak = max(abs(samples), peak);
        failed = failed + (samples - samples);
    }
};
} // namespace signalpath

template <typename Lanes> void SignalPath::processRuns(float* left, float* right, int numSamples) noexcept
{
    signalpath::Levels<Lanes> levels(Lanes::broadcast(0.0f));

    // A run never crosses the end of the line, so that its writes are one stretch.
    for (int start = 0; start < numSamples;)
    {
        const int n = std::min({maxRunLength, numSamples - start, delayLine.roomBeforeWrap()});
        processRun<Lanes>(left + start, right != nullptr ? right + start : nullptr, n, levels);
        start += n;
    }

    peaks.input[0] = lanes::largestOf<Lanes>(levels.inputL);
    peaks.input[1] = right != nullptr ? lanes::largestOf<Lanes>(levels.inputR) : peaks.input[0];
    peaks.output[0] = lanes::largestOf<Lanes>(levels.outputL);
    peaks.output[1] = right != nullptr ? lanes::largestOf<Lanes>(levels.outputR) : peaks.output[0];
    float failed[4];
    Lanes::store(failed, levels.failed);
    outputFailed = !(failed[0] == 0.0f && failed[1] == 0.0f && failed[2] == 0.0f && failed[3] == 0.0f);
}

template <typename Lanes>
SignalPath::Reads SignalPath::planReads(Glide& glide, const float* runOffsets, float offsetScale,
                                        double* delays, int n, double* earlierDelays, double earlier,
                                        Reads* earlierReads) noexcept
{
    // A head wobbled by wow and flutter (the right one by 0.9 of it). A gliding head is placed in
    // double precision, and so is the offset added to a resting one. The earlier head is the same
    // less `earlier` (exact: a whole number of samples), limited the same way.
    if (runOffsets == nullptr && !glide.isMoving())
    {
        const double d = delayLine.limitRead(glide.getTarget());
        if (earlierReads != nullptr)
        {
            const double e = delayLine.limitRead(glide.getTarget() - earlier);
            *earlierReads = {true, e, e};
        }
        return {true, d, d};
    }
    double shortest = std::numeric_limits<double>::max(), earliest = shortest;
    auto place = [&](int i, double raw)
    {
        delays[i] = delayLine.limitRead(raw);
        shortest = std::min(shortest, delays[i]);
        if (earlierDelays != nullptr)
        {
            earlierDelays[i] = delayLine.limitRead(raw - earlier);
            earliest = std::min(earliest, earlierDelays[i]);
        }
    };
    int i = 0;
    for (; i < n && glide.isMoving(); ++i)
        place(i,
              glide.next() + static_cast<double>(runOffsets == nullptr ? 0.0f : offsetScale * runOffsets[i]));
    const double resting = glide.getTarget();
    if (runOffsets != nullptr && i == 0)
    {
        // Resting with wow and flutter, four at a time: the arithmetic of limitRead.
        using L = Lanes;
        const auto scale = L::broadcast(offsetScale);
        const auto at = L::broadcast(resting), nearest = L::broadcast(DelayLine::nearestRead),
                   farthest = L::broadcast(delayLine.farthestRead()), sooner = L::broadcast(earlier);
        auto least = L::broadcast(shortest), earliestSoFar = least;
        for (; i + 4 <= n; i += 4)
        {
            const auto raw = at + L::toDouble(scale * L::load(runOffsets + i));
            const auto d = min(max(raw, nearest), farthest);
            L::store(delays + i, d);
            least = min(d, least);
            if (earlierDelays != nullptr)
            {
                const auto e = min(max(raw - sooner, nearest), farthest);
                L::store(earlierDelays + i, e);
                earliestSoFar = min(e, earliestSoFar);
            }
        }
        auto smallest = [](typename L::D4 v)
        {
            double values[4];
            L::store(values, v);
            return std::min(std::min(values[0], values[1]), std::min(values[2], values[3]));
        };
        shortest = smallest(least);
        earliest = smallest(earliestSoFar);
    }
    for (; i < n; ++i)
        place(i, resting + static_cast<double>(runOffsets == nullptr ? 0.0f : offsetScale * runOffsets[i]));
    if (earlierReads != nullptr)
        *earlierReads = {false, 0.0, earliest};
    return {false, 0.0, shortest};
}

template <typename Lanes>
void SignalPath::read(int channel, int headPosition, const Reads& reads, const double* delays, float* out,
                      int n) const noexcept
{
    if (reads.steady)
        delayLine.readAll<Lanes>(channel, headPosition, reads.delay, out, n);
    else
        delayLine.readEach<Lanes>(channel, headPosition, delays, out, n);
}

template <typename Lanes>
void SignalPath::processRun(float* left, float* right, int n, signalpath::Levels<Lanes>& levels) noexcept
{
    // The dry input, kept (groups of four may run past a short run) with what is not a finite
    // number silenced, and its peaks: the larger of both channels for the envelopes, each channel
    // for the meters.
    for (int i = 0; i < n; i += 4)
    {
        const int count = std::min(4, n - i);
        const auto l = finiteOrZero(lanes::loadFirst<Lanes>(left + i, count));
        const auto r = right != nullptr ? finiteOrZero(lanes::loadFirst<Lanes>(right + i, count)) : l;
        Lanes::store(dryL.data() + i, l);
        Lanes::store(dryR.data() + i, r);
        const auto magnitudeL = abs(l), magnitudeR = abs(r);
        Lanes::store(inputPeaks.data() + i, max(magnitudeL, magnitudeR));
        levels.inputL = max(magnitudeL, levels.inputL);
        levels.inputR = max(magnitudeR, levels.inputR);
    }

    // What does not depend on the audio: the gains and the read heads.
    const float* feedback = feedbackRamp.next(n);
    const float* runOffsets = wowFlutter.run<Lanes>(offsets.data(), n) ? offsets.data() : nullptr;
    // The oversampled saturator reads its latency sooner, so that its output joins the loop when
    // the plain one's would: the echoes keep their times.
    const bool oversampled = saturatorSwitch.needsOversampled(), plain = saturatorSwitch.needsPlain();
    constexpr double latency = Oversampler::latency;
    Reads earlyL, earlyR;
    const auto readsL = planReads<Lanes>(delayTimeL, runOffsets, 1.0f, delaysL.data(), n,
                                         oversampled ? earlyDelaysL.data() : nullptr, latency, &earlyL);
    const auto readsR = planReads<Lanes>(delayTimeR, runOffsets, 0.9f, delaysR.data(), n,
                                         oversampled ? earlyDelaysR.data() : nullptr, latency, &earlyR);
    const int head = delayLine.getWritePosition();
    // The dry signal's gains only while it is off or fading (the line has the input unscaled).
    const float* dryGains = dryLevel.isAt(1.0f) ? nullptr : dryLevel.run(n);
    const RunGains gains{feedback,
                         mixRamp.next(n),
                         ducker.depths(n),
                         width.factors(n),
                         saturatorSwitch.shares(n),
                         oversampled ? wetEchoL.data() : echoL.data(),
                         oversampled ? wetEchoR.data() : echoR.data(),
                         dryGains};
    saturator.beginRun(n);

    // Pieces no longer than the shortest read delay: a read then touches a sample of its own
    // piece only with the weight 0 (a delay of exactly the piece's length).
    double shortest = std::min(readsL.shortest, readsR.shortest);
    if (oversampled)
        shortest = std::min({shortest, earlyL.shortest, earlyR.shortest});
    const int piece = std::clamp(static_cast<int>(shortest), 8, n);
    for (int s = 0; s < n; s += piece)
    {
        const int m = std::min(piece, n - s);
        if (plain)
        {
            read<Lanes>(0, head + s, readsL, delaysL.data() + s, echoL.data() + s, m);
            read<Lanes>(1, head + s, readsR, delaysR.data() + s, echoR.data() + s, m);
        }
        if (oversampled)
        {
            float* const early[2] = {earlyEchoL.data() + earlyKept + s, earlyEchoR.data() + earlyKept + s};
            read<Lanes>(0, head + s, earlyL, earlyDelaysL.data() + s, early[0], m);
            read<Lanes>(1, head + s, earlyR, earlyDelaysR.data() + s, early[1], m);
            saturator.processOversampled<Lanes>(feedback, early[0], early[1], oversampledL.data() + s,
                                                oversampledR.data() + s, s, m);
            // The wet echoes: the early reads late by the latency, from the plain reads while the
            // two saturators share (their modulated read heads stand up to a sample apart).
            float* const wet[2] = {wetEchoL.data() + s, wetEchoR.data() + s};
            for (int c = 0; c < 2; ++c)
            {
                const float* late = early[c] - earlyKept;
                if (!plain)
                {
                    std::copy(late, late + m, wet[c]);
                    continue;
                }
                const float* normal = (c == 0 ? echoL : echoR).data() + s;
                for (int i = 0; i < m; i += 4)
                {
                    const auto a = Lanes::load(normal + i);
                    Lanes::store(wet[c] + i, a + (Lanes::load(late + i) - a) *
                                                     Lanes::load(gains.oversampledShares + s + i));
                }
            }
        }
        processPiece<Lanes>(left, right, s, m, gains, levels);
    }
    delayLine.advance(n);
    if (oversampled)
        for (auto* early : {earlyEchoL.data(), earlyEchoR.data()})
            std::copy(early + n, early + n + earlyKept, early);
}

namespace signalpath
{
// The loop filters while their cutoffs glide, with the interface of LoopFilters::Cascade: fresh
// coefficients every sample, the low cuts then the high cuts, outputs at once.
template <typename Lanes> class GlidingFilters
{
public:
    using F4 = typename Lanes::F4;
    static constexpr int lag = 0;

    explicit GlidingFilters(LoopFilters& f) noexcept : filters(f), stereo(f) {}

    F4 next(F4 x) noexcept
    {
        filters.nextSample();
        stereo.takeCoefficients(filters);
        return stereo.process(x);
    }
    F4 first(F4 x) noexcept { return next(x); }
    F4 last() noexcept { return Lanes::broadcast(0.0f); }
    void store(LoopFilters& f) const noexcept { stereo.store(f); }

private:
    LoopFilters& filters;
    typename LoopFilters::Stereo<Lanes> stereo;
};
} // namespace signalpath

template <typename Lanes>
void SignalPath::processPiece(float* left, float* right, int start, int n, const RunGains& gains,
                              signalpath::Levels<Lanes>& levels) noexcept
{
    if (loopFilters.isGliding())
        loopFilters.store(processPieceWith<Lanes>(signalpath::GlidingFilters<Lanes>(loopFilters), left, right,
                                                  start, n, gains, levels));
    else
        loopFilters.store(processPieceWith<Lanes>(typename LoopFilters::Cascade<Lanes>(loopFilters), left,
                                                  right, start, n, gains, levels));
    delayLine.writeRun<Lanes>(start, filteredL() + start, filteredR() + start, n);
}

template <typename Lanes, typename Filters>
Filters SignalPath::processPieceWith(Filters filters, float* left, float* right, int start, int n,
                                     const RunGains& gains, signalpath::Levels<Lanes>& levels) noexcept
{
    // Four samples at a time through every stage: saturated feedback plus input, straight or
    // crossed, through the loop filters, and the wet signal, ducked and widened, added to the
    // dry signal. Only the filters and the envelopes go sample by sample; the rest of a
    // group needs none of the filters' results, so it runs while they wait on their own.
    // (`filters` is this call's own copy, so that its states stay in registers.)
    const bool ducking = !ducker.isIdle(); // without, every gain is exactly 1
    const bool plain = saturatorSwitch.needsPlain(), oversampled = saturatorSwitch.needsOversampled();
    // The envelopes of the input peaks, the ducker's and the onset detector's side by side
    // (instant attack, each its own release): a peak above the envelope is the envelope,
    // otherwise it decays.
    const float startEnvelopes[2] = {ducker.getEnvelope(), onsets.getEnvelope()};
    const float releases[2] = {ducker.getRelease(), onsets.getRelease()};
    auto envelope = Lanes::loadPair(startEnvelopes);
    const auto release = Lanes::loadPair(releases);
    auto follow = [&](const float* peak)
    {
        const auto p = Lanes::broadcast(*peak);
        envelope = select(greater(p, envelope), p, envelope * release);
        return envelope;
    };

    using F4 = typename Lanes::F4;
    const int end = start + n;
    // The line inputs of a group: the saturated feedback plus the input, straight or crossed.
    auto lineInputs = [&](int i, int count, F4* in)
    {
        F4 sL, sR, wL, wR;
        if (plain)
            saturator.group<Lanes>(i, Lanes::load(gains.feedback + i), Lanes::load(echoL.data() + i),
                                   Lanes::load(echoR.data() + i), sL, sR);
        if (oversampled)
        {
            const auto oL = Lanes::load(oversampledL.data() + i), oR = Lanes::load(oversampledR.data() + i);
            if (plain) // on the way from one to the other
            {
                const auto share = Lanes::load(gains.oversampledShares + i);
                sL = sL + (oL - sL) * share;
                sR = sR + (oR - sR) * share;
            }
            else
            {
                sL = oL;
                sR = oR;
            }
        }
        routing.group<Lanes>(Lanes::load(dryL.data() + i), Lanes::load(dryR.data() + i), sL, sR, wL, wR,
                             count);
        Lanes::pairs(wL, wR, in);
    };

    // Each group's line inputs are made before the filters take the group before them, so that
    // the processor has the one to do while it waits on the other.
    F4 in[4];
    lineInputs(start, std::min(4, n), in);
    for (int i = start; i < end; i += 4)
    {
        const int count = std::min(4, end - i);
        const float* groupPeaks = inputPeaks.data() + i;
        F4 following[4];
        const bool more = i + 4 < end;
        if (more)
            lineInputs(i + 4, std::min(4, end - i - 4), following);

        F4 out[4], envelopes[4];
        if (count == 4 && i != start)
        {
            out[0] = filters.next(in[0]);
            envelopes[0] = follow(groupPeaks);
            out[1] = filters.next(in[1]);
            envelopes[1] = follow(groupPeaks + 1);
            out[2] = filters.next(in[2]);
            envelopes[2] = follow(groupPeaks + 2);
            out[3] = filters.next(in[3]);
            envelopes[3] = follow(groupPeaks + 3);
        }
        else
        {
            for (int j = 0; j < 4; ++j)
            {
                if (j >= count)
                {
                    out[j] = envelopes[j] = envelope;
                    continue;
                }
                out[j] = i + j == start ? filters.first(in[j]) : filters.next(in[j]);
                envelopes[j] = follow(groupPeaks + j);
            }
        }
        if (more)
            for (int j = 0; j < 4; ++j)
                in[j] = following[j];

        // The filtered samples, `lag` samples back (the first of a piece's first group then
        // lands where the piece before already took its sample from).
        F4 lineL, lineR, duckEnvelopes, onsetEnvelopesOfGroup;
        Lanes::unpairs(out, lineL, lineR);
        Lanes::store(filteredL() + i - Filters::lag, lineL);
        Lanes::store(filteredR() + i - Filters::lag, lineR);
        Lanes::unpairs(envelopes, duckEnvelopes, onsetEnvelopesOfGroup);
        Lanes::store(onsetEnvelopes.data() + i, onsetEnvelopesOfGroup);

        const auto wet = StereoWidth::apply<Lanes>(
            Lanes::load(gains.wetEchoL + i), Lanes::load(gains.wetEchoR + i), Lanes::load(gains.widths + i));
        const auto mx = Lanes::load(gains.mix + i);
        auto wetL = mx * (right == nullptr ? wet.mid : wet.left), wetR = mx * wet.right;
        if (ducking)
        {
            const auto gd = Ducker::gains<Lanes>(duckEnvelopes, Lanes::load(gains.duckDepths + i));
            wetL = wetL * gd;
            wetR = wetR * gd;
        }
        auto dryOutL = Lanes::load(dryL.data() + i), dryOutR = Lanes::load(dryR.data() + i);
        if (gains.dry != nullptr)
        {
            const auto g = Lanes::load(gains.dry + i);
            dryOutL = dryOutL * g;
            dryOutR = dryOutR * g;
        }
        writeOutput<Lanes>(left + i, wetL + dryOutL, count, levels.outputL, levels);
        if (right != nullptr)
            writeOutput<Lanes>(right + i, wetR + dryOutR, count, levels.outputR, levels);
    }
    if (Filters::lag == 1)
    {
        float last[4];
        Lanes::store(last, filters.last());
        filteredL()[end - 1] = last[0];
        filteredR()[end - 1] = last[1];
    }

    float last[4];
    Lanes::store(last, envelope);
    ducker.setEnvelope(last[0]);
    onsets.setEnvelope(last[1]);
    onsets.detect<Lanes>(onsetEnvelopes.data() + start, inputPeaks.data() + start, n);
    return filters;
}

template <typename Lanes>
inline void SignalPath::writeOutput(float* out, typename Lanes::F4 samples, int count,
                                    typename Lanes::F4& peak, signalpath::Levels<Lanes>& levels) noexcept
{
    if (count == 4)
    {
        Lanes::store(out, samples);
        levels.output(peak, samples);
        return;
    }
    // The last group of a short run: only its own samples count.
    lanes::storeFirst<Lanes>(out, samples, count);
    levels.output(peak, lanes::loadFirst<Lanes>(out, count));
}
} // namespace vesk::engine
