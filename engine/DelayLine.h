#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::engine
{
// The two-channel tape loop: one write head shared by both channels and fractional read heads.
class DelayLine
{
public:
    // Room for 4.5 s plus the guard samples around the read heads.
    static int lengthFor(double sampleRate) { return 16 + static_cast<int>(4.5 * sampleRate); }

    void prepare(double sampleRate)
    {
        const int length = lengthFor(sampleRate);
        if (delayBuffer.getNumChannels() != 2 || delayBuffer.getNumSamples() != length)
            delayBuffer.setSize(2, length);
        if (!delayBuffer.hasBeenCleared())
            delayBuffer.clear();
        writePosition = 0;
    }

    int getLength() const noexcept { return delayBuffer.getNumSamples(); }

    // Silence in the whole line, keeping the write position.
    void clear() noexcept { delayBuffer.clear(); }

    // Shortest delay (in samples) that the time controls may ask for; the longest leaves 64
    // samples of the line free (see DelayTime.h).
    static constexpr float minDelay = 16.0f;

    // Linear interpolation between the two samples around `delaySamples` behind `headPosition`.
    // Modulation may push a read closer than `minDelay`, but never nearer than 8 samples to
    // either end of the line. Reads are at least 8 samples behind the head, so a block may read
    // up to 8 samples ahead of its writes. A delay that is not a number reads 8 samples behind.
    float readBehind(int channel, int headPosition, double delaySamples) const noexcept
    {
        const int length = getLength();
        const double limited =
            delaySamples >= 8.0 ? juce::jmin(delaySamples, static_cast<double>(length - 8)) : 8.0;
        double r = headPosition - limited;
        if (r < 0.0)
            r += length;
        const int k = static_cast<int>(r);
        const float frac = static_cast<float>(r - k);
        const float* line = delayBuffer.getReadPointer(channel);
        const float a = line[k];
        const float b = line[k + 1 == length ? 0 : k + 1];
        return a + (b - a) * frac;
    }

    // Write position `ahead` samples from now, wrapped.
    int headPosition(int ahead) const noexcept
    {
        const int p = writePosition + ahead;
        return p >= getLength() ? p - getLength() : p;
    }

    // The block's pointers; marks the line as holding signal.
    void beginWriting() noexcept
    {
        left = delayBuffer.getWritePointer(0);
        right = delayBuffer.getWritePointer(1);
    }

    // Writes at the head and moves it on.
    void writeAndAdvance(float l, float r) noexcept
    {
        left[writePosition] = l;
        right[writePosition] = r;
        if (++writePosition == getLength())
            writePosition = 0;
    }

private:
    juce::AudioBuffer<float> delayBuffer;
    int writePosition = 0;
    float* left = nullptr;
    float* right = nullptr;
};
} // namespace vesk::engine
