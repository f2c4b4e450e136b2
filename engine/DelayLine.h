#pragma once

#include "engine/Lanes.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::engine
{
// The two-channel tape loop: one write head shared by both channels and fractional read heads.
// Behind the last sample of each channel a copy of its first one follows, so that a read between
// the two never wraps, and a little room past that for reads four at a time.
class DelayLine
{
public:
    // Room for 4.5 s plus the guard samples around the read heads.
    static int lengthFor(double sampleRate) { return 16 + static_cast<int>(4.5 * sampleRate); }

    void prepare(double sampleRate)
    {
        const int newLength = lengthFor(sampleRate);
        if (delayBuffer.getNumChannels() != 2 || delayBuffer.getNumSamples() != newLength + extra)
            delayBuffer.setSize(2, newLength + extra);
        length = newLength;
        restart();
    }

    // Silence in the whole line and the write position at its start, as prepare leaves them.
    void restart() noexcept
    {
        if (!delayBuffer.hasBeenCleared())
            delayBuffer.clear();
        writePosition = 0;
    }

    // Silence in the whole line, keeping the write position.
    void clear() noexcept { delayBuffer.clear(); }

    // Shortest delay (in samples) that the time controls may ask for; the longest leaves 64
    // samples of the line free (see DelayTime.h).
    static constexpr float minDelay = 16.0f;

    // Modulation may push a read closer than `minDelay`, but never nearer than 8 samples to
    // either end of the line. A delay that is not a number reads 8 samples behind.
    static constexpr double nearestRead = 8.0;
    double farthestRead() const noexcept { return static_cast<double>(length - 8); }
    double limitRead(double delaySamples) const noexcept
    {
        return delaySamples >= nearestRead ? juce::jmin(delaySamples, farthestRead()) : nearestRead;
    }

    // `n` reads for the heads `headPosition`, `headPosition` + 1, ..., each at its own delay
    // (already limited with limitRead), by linear interpolation. Reads are at least 8 samples
    // behind the head, so a run may read up to 8 samples ahead of its writes (a read that touches
    // a sample of its own run gives it the weight 0).
    template <typename Lanes>
    void readEach(int channel, int headPosition, const double* delays, float* out, int n) const noexcept
    {
        const float* line = delayBuffer.getReadPointer(channel);
        // Four at a time: the positions in double precision, the samples picked one by one.
        using L = Lanes;
        static constexpr double steps[4] = {0.0, 1.0, 2.0, 3.0};
        const auto zero = L::broadcast(0.0), whole = L::broadcast(static_cast<double>(length));
        int i = 0;
        for (; i + 4 <= n; i += 4)
        {
            auto r =
                (L::broadcast(static_cast<double>(headPosition + i)) + L::load(steps)) - L::load(delays + i);
            r = select(greater(zero, r), r + whole, r);
            int k[4];
            L::truncate(r, k);
            const auto frac = L::toFloat(r - L::fromInts(k));
            const int next[4] = {k[0] + 1, k[1] + 1, k[2] + 1, k[3] + 1};
            const auto a = L::gather(line, k);
            L::store(out + i, a + (L::gather(line, next) - a) * frac);
        }
        for (; i < n; ++i)
        {
            double r = (headPosition + i) - delays[i];
            if (r < 0.0)
                r += length;
            const int k = static_cast<int>(r);
            const float frac = static_cast<float>(r - k);
            const float a = line[k];
            out[i] = a + (line[k + 1] - a) * frac;
        }
    }

    // The same reads for one delay (already limited) that all of them share: the positions are
    // consecutive and their fraction is one (the subtraction of a float delay from a sample index
    // is exact), so whole groups of four are read at once; a whole-sample delay is a copy. `out`
    // needs room for the last group of four.
    template <typename Lanes>
    void readAll(int channel, int headPosition, double delay, float* out, int n) const noexcept
    {
        double r = headPosition - delay;
        if (r < 0.0)
            r += length;
        int k = static_cast<int>(r);
        const float frac = static_cast<float>(r - k);
        const float* line = delayBuffer.getReadPointer(channel);
        const auto f = Lanes::broadcast(frac);
        for (int done = 0; done < n;)
        {
            const int count = juce::jmin(n - done, length - k); // up to the end of the line
            for (int i = 0; i < count; i += 4)
            {
                const auto a = Lanes::load(line + k + i);
                Lanes::store(out + done + i, frac == 0.0f ? a : a + (Lanes::load(line + k + i + 1) - a) * f);
            }
            done += count;
            k = 0;
        }
    }

    int getWritePosition() const noexcept { return writePosition; }

    // Samples the head can write before it wraps to the start.
    int roomBeforeWrap() const noexcept { return length - writePosition; }

    // The block's pointers; marks the line as holding signal.
    void beginWriting() noexcept
    {
        left = delayBuffer.getWritePointer(0);
        right = delayBuffer.getWritePointer(1);
    }

    // Writes `n` samples of each channel from `ahead` samples past the head on, without wrapping
    // (at most roomBeforeWrap() - ahead of them); the head does not move. The sources need room
    // for the last group of four.
    template <typename Lanes> void writeRun(int ahead, const float* fromL, const float* fromR, int n) noexcept
    {
        const int at = writePosition + ahead;
        int i = 0;
        for (; i + 4 <= n; i += 4)
        {
            Lanes::store(left + at + i, Lanes::load(fromL + i));
            Lanes::store(right + at + i, Lanes::load(fromR + i));
        }
        for (; i < n; ++i)
        {
            left[at + i] = fromL[i];
            right[at + i] = fromR[i];
        }
        if (at == 0 && n > 0)
            copyFirstBehindLast();
    }

    // Moves the head on by `n` samples (at most roomBeforeWrap()).
    void advance(int n) noexcept
    {
        writePosition += n;
        if (writePosition == length)
            writePosition = 0;
    }

private:
    // Beyond the line: the copy of its first sample and room for reads four at a time.
    static constexpr int extra = 8;

    void copyFirstBehindLast() noexcept
    {
        left[length] = left[0];
        right[length] = right[0];
    }

    juce::AudioBuffer<float> delayBuffer;
    int length = 0;
    int writePosition = 0;
    float* left = nullptr;
    float* right = nullptr;
};
} // namespace vesk::engine
