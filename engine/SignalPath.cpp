// DelayProcessor's audio thread: preparation and the per-sample sequence of the delay.
#include "engine/DelayProcessor.h"

#include <cmath>

namespace vesk::engine
{
void DelayProcessor::prepareToPlay(double newSampleRate, int)
{
    sampleRate = newSampleRate;
    delayLine.prepare(sampleRate);

    // Start from the note value at the fallback tempo, whatever `sync` says; the first block
    // glides to the real time.
    const double startDelay =
        noteValueBeats(noteValueIndexFromRaw(live.time->load())) * 60.0 / fallbackBpm * sampleRate;
    for (auto* smoother : {&delayTimeL, &delayTimeR})
    {
        smoother->reset(static_cast<int>(std::floor(0.06 * sampleRate)));
        smoother->setCurrentAndTargetValue(static_cast<float>(startDelay));
    }

    const int gainRamp = static_cast<int>(std::floor(0.03 * sampleRate));
    feedbackSmoothed.reset(gainRamp);
    feedbackSmoothed.setCurrentAndTargetValue(live.feedback->load() * 0.01f);
    mixSmoothed.reset(gainRamp);
    mixSmoothed.setCurrentAndTargetValue(live.mix->load() * 0.01f);

    loopFilters.prepare(sampleRate);
    onsets.reset();
    ducker.reset();
    wowFlutter.reset();
}

double DelayProcessor::currentTempo() const
{
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                if (*bpm > 20.0 && *bpm < 999.0)
                    return *bpm;
    return fallbackBpm;
}

void DelayProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = juce::jmin(buffer.getNumChannels(), 2);
    if (numSamples == 0 || numChannels == 0)
        return;

    for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
        buffer.clear(ch, 0, numSamples);

    const int rightChannel = juce::jmin(1, numChannels - 1);
    inputPeaks[0].store(buffer.getMagnitude(0, 0, numSamples));
    inputPeaks[1].store(buffer.getMagnitude(rightChannel, 0, numSamples));

    // Delay times for this block.
    const double bpm = currentTempo();
    const double seconds = isOn(live.sync->load())
                               ? noteValueBeats(noteValueIndexFromRaw(live.time->load())) * 60.0 / bpm
                               : live.timems->load() * 0.001;
    const double longest = delayLine.maxDelay();
    auto limitDelay = [longest](double d)
    { return d < DelayLine::minDelay ? DelayLine::minDelay : juce::jmin(d, longest); };
    const double delayL = limitDelay(seconds * sampleRate);
    const double delayR = limitDelay(delayL * (1.0 + live.offset->load() * 0.01));
    delayTimeL.setTargetValue(static_cast<float>(delayL));
    delayTimeR.setTargetValue(static_cast<float>(delayR));

    displayBpm.store(static_cast<float>(bpm));
    displayDelayMs.store(static_cast<float>(delayL / sampleRate * 1000.0));

    loopFilters.update(live.lowcut->load(), live.highcut->load(), sampleRate);
    feedbackSmoothed.setTargetValue(live.feedback->load() * 0.01f);
    mixSmoothed.setTargetValue(live.mix->load() * 0.01f);

    // Block constants of the colour stages.
    const bool pingPong = isOn(live.pingpong->load()) && numChannels == 2;
    const auto sr = static_cast<float>(sampleRate);
    saturator.setDrive(live.drive->load());
    wowFlutter.setBlock(live.mod->load(), sr);
    ducker.setBlock(live.duck->load(), sr);
    width.setBlock(live.width->load());
    onsets.setBlock(sr);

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
        // saturated feedback of what they read.
        for (int j = 0; j < length; ++j)
        {
            const float fb = feedbackSmoothed.getNextValue();
            mixes[j] = mixSmoothed.getNextValue();
            const float m = wowFlutter.next();
            const int head = delayLine.headPosition(j);
            echoL[j] = delayLine.readBehind(0, head, delayTimeL.getNextValue() + m);
            echoR[j] = delayLine.readBehind(1, head, delayTimeR.getNextValue() + 0.9f * m);
            satL[j] = saturator.process(fb * echoL[j]);
            satR[j] = saturator.process(fb * echoR[j]);
        }

        for (int j = 0; j < length; ++j)
        {
            const int i = start + j;
            const float xL = left[i];
            const float xR = right != nullptr ? right[i] : xL;

            // Input plus feedback, straight or crossed, through the loop filters into the line.
            const float wL = pingPong ? 0.5f * (xL + xR) + satR[j] : xL + satL[j];
            const float wR = pingPong ? satL[j] : xR + satR[j];
            delayLine.writeAndAdvance(loopFilters.processLeft(wL), loopFilters.processRight(wR));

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

    outputPeaks[0].store(buffer.getMagnitude(0, 0, numSamples));
    outputPeaks[1].store(buffer.getMagnitude(rightChannel, 0, numSamples));
    blocksProcessed.fetch_add(1, std::memory_order_relaxed);
}
} // namespace vesk::engine
