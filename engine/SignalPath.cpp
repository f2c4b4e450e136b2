#include "engine/SignalPath.h"

#include <cmath>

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

    for (auto* glide : {&delayTimeL, &delayTimeR})
        glide->reset(samplesFor(delayGlideSeconds, sampleRate), shortestDelay);

    const int gainRamp = samplesFor(gainGlideSeconds, sampleRate);
    feedbackSmoothed.reset(gainRamp);
    feedbackSmoothed.setCurrentAndTargetValue(feedback);
    mixSmoothed.reset(gainRamp);
    mixSmoothed.setCurrentAndTargetValue(mix);

    loopFilters.prepare(sampleRate);
    loopFilters.setGlideLength(samplesFor(cutoffGlideSeconds, sampleRate));
    saturator.setGlideLength(samplesFor(colourGlideSeconds, sampleRate));
    routing.setGlideLength(samplesFor(routingFadeSeconds, sampleRate));
    wowFlutter.setGlideLength(samplesFor(modGlideSeconds, sampleRate));
    ducker.setGlideLength(samplesFor(colourGlideSeconds, sampleRate));
    width.setGlideLength(samplesFor(colourGlideSeconds, sampleRate));

    onsets.reset();
    ducker.reset();
    wowFlutter.reset();
    firstBlock = true;
    return true;
}

void SignalPath::setBlock(const BlockSettings& s) noexcept
{
    delayTargetL = static_cast<float>(s.delayL);
    delayTargetR = static_cast<float>(s.delayR);
    delayTimeL.setTarget(delayTargetL);
    delayTimeR.setTarget(delayTargetR);

    loopFilters.update(s.lowCut, s.highCut, sampleRate);
    feedbackSmoothed.setTargetValue(s.feedback);
    mixSmoothed.setTargetValue(s.mix);

    const auto sr = static_cast<float>(sampleRate);
    saturator.setDrive(s.drive);
    routing.setBlock(s.pingPong);
    wowFlutter.setBlock(s.mod, sr);
    ducker.setBlock(s.duck, sr);
    width.setBlock(s.width);
    onsets.setBlock(sr);

    // The first block after preparation starts at its own settings instead of gliding in.
    if (firstBlock)
    {
        firstBlock = false;
        delayTimeL.jumpTo(delayTargetL);
        delayTimeR.jumpTo(delayTargetR);
        saturator.settle();
        routing.settle();
        wowFlutter.settle();
        ducker.settle();
        width.settle();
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

    const int numSamples = buffer.getNumSamples();
    float* const left = buffer.getWritePointer(0);
    float* const right = numChannels == 2 ? buffer.getWritePointer(1) : nullptr;
    delayLine.beginWriting();

    // The read heads stay at least 8 samples behind the write head, so the reads and the
    // saturation of a run of 8 samples depend only on what is already in the line. Computing them
    // first lets the expensive tanh and sin calls overlap; the result is the same as going sample
    // by sample.
    constexpr int run = 8;
    float mixes[run], satL[run], satR[run], echoL[run], echoR[run];

    for (int start = 0; start < numSamples; start += run)
    {
        const int length = juce::jmin(run, numSamples - start);

        // Read heads, wobbled by wow and flutter (the right one by 0.9 of it), and the
        // saturated feedback of what they read. A gliding head is placed in double precision.
        for (int j = 0; j < length; ++j)
        {
            const float fb = feedbackSmoothed.getNextValue();
            mixes[j] = mixSmoothed.getNextValue();
            const float m = wowFlutter.next();
            const float mR = 0.9f * m;
            const int head = delayLine.headPosition(j);
            const double dL = delayTimeL.isMoving() ? delayTimeL.next() + static_cast<double>(m)
                                                    : static_cast<double>(delayTargetL + m);
            const double dR = delayTimeR.isMoving() ? delayTimeR.next() + static_cast<double>(mR)
                                                    : static_cast<double>(delayTargetR + mR);
            echoL[j] = delayLine.readBehind(0, head, dL);
            echoR[j] = delayLine.readBehind(1, head, dR);
            saturator.nextSample();
            satL[j] = saturator.process(fb * echoL[j]);
            satR[j] = saturator.process(fb * echoR[j]);
        }

        for (int j = 0; j < length; ++j)
        {
            const int i = start + j;
            const float xL = left[i];
            const float xR = right != nullptr ? right[i] : xL;

            // Input plus feedback, straight or crossed, through the loop filters into the line.
            const auto w = routing.lineInputs(xL, xR, satL[j], satR[j]);
            loopFilters.nextSample();
            delayLine.writeAndAdvance(loopFilters.processLeft(w.left), loopFilters.processRight(w.right));

            // Wet signal: ducked, widened, added to the untouched dry signal.
            const float peak = juce::jmax(std::abs(xL), std::abs(xR));
            const float gd = ducker.gain(peak);
            const auto wet = width.process(echoL[j], echoR[j]);
            const float mx = mixes[j];
            if (right == nullptr)
            {
                left[i] = (mx * wet.mid) * gd + xL;
            }
            else
            {
                left[i] = (mx * wet.left) * gd + xL;
                right[i] = (mx * wet.right) * gd + xR;
            }

            onsets.process(peak);
        }
    }

    // The filters' input is bounded, so this only fails when the arithmetic did; start again
    // from silence rather than feed the failure back for seconds.
    if (!loopFilters.isHealthy())
        recover();
}
} // namespace vesk::engine
