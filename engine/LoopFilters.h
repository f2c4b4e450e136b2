#pragma once

#include "engine/Glide.h"
#include "engine/Lanes.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

namespace vesk::engine
{
// One second-order section in transposed direct form II, the same arithmetic as the framework's
// IIR filter, kept inline because the loop runs it four times per sample.
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    void setCoefficients(const juce::dsp::IIR::Coefficients<float>& c) noexcept
    {
        const auto* raw = c.getRawCoefficients(); // b0, b1, b2, a1, a2 (a0 normalised to 1)
        setCoefficients(raw[0], raw[1], raw[2], raw[3], raw[4]);
    }

    void setCoefficients(float nb0, float nb1, float nb2, float na1, float na2) noexcept
    {
        b0 = nb0;
        b1 = nb1;
        b2 = nb2;
        a1 = na1;
        a2 = na2;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    // False once the state is not finite or has run away: the filter's input is bounded, so a
    // state this large means the arithmetic failed.
    bool isHealthy() const noexcept { return std::abs(s1) < 1.0e6f && std::abs(s2) < 1.0e6f; }

    float process(float x) noexcept
    {
        const float y = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * y) + s2;
        s2 = (b2 * x) - (a2 * y);
        return y;
    }
};

// The low-cut and high-cut filters inside the feedback loop, one pair per channel. Each repeat
// passes them once more, so every echo is thinner and darker than the one before.
//
// With a glide length set, a new cutoff is reached along a smooth curve in octaves, with fresh
// coefficients every sample (refreshing them every 8 samples leaves an audible zipper above
// 6 kHz), so a moved knob sweeps instead of stepping the filters. At the end of the glide the
// coefficients are exactly those of the new cutoffs.
class LoopFilters
{
public:
    static constexpr float q = 0.6f;

    // The framework's designs at the parameter defaults, and zeroed states.
    void prepare(double sampleRate);

    // Samples over which new cutoffs are reached; 0 (the default) switches at the next block.
    void setGlideLength(int samples) noexcept { glideLength = samples; }

    // Once per block: new cutoffs when one moved by more than 0.01 Hz (the first block after
    // preparation takes them at once). Never allocates and never touches the filter states.
    void update(float lowCutHz, float highCutHz, double sampleRate);

    // Once per sample, before the two channels are processed.
    void nextSample() noexcept
    {
        if (gliding)
            glideOn();
    }

    bool isHealthy() const noexcept
    {
        return lowCutFilters[0].isHealthy() && lowCutFilters[1].isHealthy() &&
               highCutFilters[0].isHealthy() && highCutFilters[1].isHealthy();
    }

    // Zeroes the filter states, keeping the coefficients.
    void resetStates() noexcept
    {
        for (auto* f : {&lowCutFilters[0], &lowCutFilters[1], &highCutFilters[0], &highCutFilters[1]})
            f->reset();
    }

    // As prepare leaves them, without allocating: zeroed states, and the next update takes its
    // cutoffs at once (its designs replace every coefficient).
    void restart() noexcept
    {
        resetStates();
        lastLowCut = -1.0f;
        lastHighCut = -1.0f;
        gliding = false;
    }

    const Biquad& lowCut(int channel) const { return lowCutFilters[static_cast<size_t>(channel)]; }
    const Biquad& highCut(int channel) const { return highCutFilters[static_cast<size_t>(channel)]; }

    bool isGliding() const noexcept { return gliding; }

    // The states a pass of the filters in lanes (Stereo, Cascade) ended with.
    template <typename Pass> void store(const Pass& pass) noexcept { pass.store(*this); }

    // Both channels' filters side by side in the two low lanes, for the sample-by-sample part of
    // the signal path: the arithmetic of Biquad::process in each lane. Takes the coefficients and
    // states at construction; store() hands the states back.
    template <typename Lanes> class Stereo
    {
    public:
        using F4 = typename Lanes::F4;

        explicit Stereo(const LoopFilters& filters) noexcept
        {
            takeCoefficients(filters);
            lowCut.s1 = pair(filters.lowCutFilters, &Biquad::s1);
            lowCut.s2 = pair(filters.lowCutFilters, &Biquad::s2);
            highCut.s1 = pair(filters.highCutFilters, &Biquad::s1);
            highCut.s2 = pair(filters.highCutFilters, &Biquad::s2);
        }

        // After the coefficients changed (a glide step).
        void takeCoefficients(const LoopFilters& filters) noexcept
        {
            lowCut.take(filters.lowCutFilters);
            highCut.take(filters.highCutFilters);
        }

        // One (left, right) pair through the low cut, then the high cut.
        F4 process(F4 x) noexcept { return highCut.process(lowCut.process(x)); }

        void store(LoopFilters& filters) const noexcept
        {
            lowCut.store(filters.lowCutFilters);
            highCut.store(filters.highCutFilters);
        }

    private:
        static F4 pair(const std::array<Biquad, 2>& f, float Biquad::*member) noexcept
        {
            const float values[2] = {f[0].*member, f[1].*member};
            return Lanes::loadPair(values);
        }

        struct Section
        {
            F4 b0, b1, b2, a1, a2, s1, s2;

            void take(const std::array<Biquad, 2>& f) noexcept
            {
                b0 = pair(f, &Biquad::b0);
                b1 = pair(f, &Biquad::b1);
                b2 = pair(f, &Biquad::b2);
                a1 = pair(f, &Biquad::a1);
                a2 = pair(f, &Biquad::a2);
            }

            F4 process(F4 x) noexcept
            {
                const F4 y = (b0 * x) + s1;
                s1 = (b1 * x) - (a1 * y) + s2;
                s2 = (b2 * x) - (a2 * y);
                return y;
            }

            void store(std::array<Biquad, 2>& f) const noexcept
            {
                float values[4];
                Lanes::store(values, s1);
                f[0].s1 = values[0];
                f[1].s1 = values[1];
                Lanes::store(values, s2);
                f[0].s2 = values[0];
                f[1].s2 = values[1];
            }
        };

        Section lowCut, highCut;
    };

    // Both channels' low cut and high cut in the four lanes (low cut left and right, high cut left
    // and right), the high cuts one sample behind: one set of operations runs all four filters,
    // each lane with the arithmetic of Biquad::process. For cutoffs at rest. Takes the
    // coefficients and states at construction; store() hands the states back.
    template <typename Lanes> class Cascade
    {
    public:
        using F4 = typename Lanes::F4;

        explicit Cascade(const LoopFilters& f) noexcept
            : b0(quad(f, &Biquad::b0)), b1(quad(f, &Biquad::b1)), b2(quad(f, &Biquad::b2)),
              a1(quad(f, &Biquad::a1)), a2(quad(f, &Biquad::a2)), s1(quad(f, &Biquad::s1)),
              s2(quad(f, &Biquad::s2)), pending(Lanes::broadcast(0.0f))
        {
        }

        // Outputs come one sample late.
        static constexpr int lag = 1;

        // The pair of the first sample in (into the low cuts only); nothing comes out yet.
        F4 first(F4 x) noexcept
        {
            pending = partly(Lanes::lowHalves(x, x), lowLanes());
            return x;
        }

        // The pair of the next sample in; the filtered pair of the sample before out.
        F4 next(F4 x) noexcept
        {
            const F4 in = Lanes::lowHalves(x, pending);
            const F4 y = (b0 * in) + s1;
            s1 = (b1 * in) - (a1 * y) + s2;
            s2 = (b2 * in) - (a2 * y);
            pending = y;
            return Lanes::highHalf(y);
        }

        // The filtered pair of the last sample (through the high cuts only).
        F4 last() noexcept
        {
            return Lanes::highHalf(partly(Lanes::lowHalves(pending, pending), highLanes()));
        }

        void store(LoopFilters& f) const noexcept
        {
            float values[4];
            Lanes::store(values, s1);
            f.lowCutFilters[0].s1 = values[0];
            f.lowCutFilters[1].s1 = values[1];
            f.highCutFilters[0].s1 = values[2];
            f.highCutFilters[1].s1 = values[3];
            Lanes::store(values, s2);
            f.lowCutFilters[0].s2 = values[0];
            f.lowCutFilters[1].s2 = values[1];
            f.highCutFilters[0].s2 = values[2];
            f.highCutFilters[1].s2 = values[3];
        }

    private:
        static F4 quad(const LoopFilters& f, float Biquad::*member) noexcept
        {
            const float values[4] = {f.lowCutFilters[0].*member, f.lowCutFilters[1].*member,
                                     f.highCutFilters[0].*member, f.highCutFilters[1].*member};
            return Lanes::load(values);
        }

        static F4 lanesWhere(float low, float high) noexcept
        {
            const float values[4] = {low, low, high, high};
            return greater(Lanes::load(values), Lanes::broadcast(0.5f));
        }
        static F4 lowLanes() noexcept { return lanesWhere(1.0f, 0.0f); }
        static F4 highLanes() noexcept { return lanesWhere(0.0f, 1.0f); }

        // One step of the filters in the lanes of `which` only (the others keep their states).
        F4 partly(F4 in, F4 which) noexcept
        {
            const F4 y = (b0 * in) + s1;
            s1 = select(which, (b1 * in) - (a1 * y) + s2, s1);
            s2 = select(which, (b2 * in) - (a2 * y), s2);
            return y;
        }

        F4 b0, b1, b2, a1, a2, s1, s2, pending;
    };

private:
    void design(float lowCutHz, float highCutHz) noexcept;
    void glideOn() noexcept;

    std::array<Biquad, 2> lowCutFilters;
    std::array<Biquad, 2> highCutFilters;
    float lastLowCut = -1.0f;
    float lastHighCut = -1.0f;
    double rate = 48000.0;

    int glideLength = 0;
    Glide lowGlide, highGlide; // natural logarithms of the cutoffs
    bool gliding = false;
};
} // namespace vesk::engine
