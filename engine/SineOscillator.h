#pragma once

#include "engine/Lanes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vesk::engine
{
// A free-running sine without a sine call per sample. Its phase is a float stepped exactly as
// the literal loop steps it: add the increment, take 2π off once above 2π.
//
// Between two powers of two the phase moves by one exact step (the increment rounded to the
// spacing of the floats there), so the steps up to the next power of two, or up to 2π, are
// counted beforehand: a stretch. Over a stretch the sines come from a phasor in double precision,
// eight at a time, each as sin(p + j s) = Im(e^(ip) e^(ijs)) for j = 1 .. 8 from the start of
// its group of eight, counted from the stretch's start; the phasor starts afresh from the phase with the
// library's sine and cosine at every stretch and at least every 65536 steps. Where the phase does not move by
// one step (a wrap, a crossed power of two, an increment rounded halfway) it takes one literal step with the
// library's sine. The sine is then the correctly rounded sine of the phase in all but a few cases
// in a million and within 1 ulp always; it does not depend on how the samples are asked for
// (tests/engine/ApproximationsTest.cpp).
class SineOscillator
{
public:
    static constexpr float twoPi = 6.2831855f;

    void reset() noexcept
    {
        phase = 0.0f;
        left = 0;
    }

    void setIncrement(float radiansPerSample) noexcept
    {
        if (radiansPerSample == increment)
            return;
        increment = radiansPerSample;
        left = 0;
        for (auto& t : turnsByBinade)
            t.known = false;
    }

    float getPhase() const noexcept { return phase; }

    // Advances `samples` samples without computing the sine. The next sine starts a new stretch
    // (a skip after a skip goes on with the stretch's count of steps).
    void skip(int samples) noexcept
    {
        while (samples > 0)
        {
            if (left == 0 && !beginStretch(false))
            {
                phase = following(phase);
                --samples;
                continue;
            }
            const int k = std::min(samples, left);
            phase += static_cast<float>(k) * step; // exact: k s and the sum lie on the phase's grid
            left -= k;
            samples -= k;
        }
        phasorStale = true;
    }

    // Advances one sample; the sine of the new phase.
    float advance() noexcept
    {
        float sine;
        run<lanes::portable::Set>(&sine, 1);
        return sine;
    }

    // Advances `n` samples; the sines of the new phases.
    template <typename Lanes> void run(float* sines, int n) noexcept
    {
        for (int i = 0; i < n;)
        {
            if ((left == 0 || phasorStale) && !beginStretch(true))
            {
                left = 0;
                phase = following(phase);
                sines[i++] = static_cast<float>(std::sin(static_cast<double>(phase)));
            }
            else if (inGroup == 0 && left >= group && n - i >= group)
            {
                const int groups = std::min(left, n - i) / group;
                wholeGroups<Lanes>(sines + i, groups);
                i += group * groups;
            }
            else
            {
                sines[i++] = nextSine();
            }
        }
    }

private:
    // e^(ijs) for j = 1 .. 8, the sines and the cosines each in a row, for loads of four.
    static constexpr int group = 8;
    struct Turns
    {
        std::array<double, group> sine{}, cosine{};
        bool known = false;
    };

    static constexpr int maxStretch = 65536;
    static constexpr int lowestExponent = -40; // phases below 2^-41 take literal steps

    float following(float p) const noexcept
    {
        p += increment;
        if (p > twoPi)
            p -= twoPi;
        return p;
    }

    // Counts the steps of one size from the phase on; false when the next step is not one of
    // them (then the caller takes a literal step).
    bool beginStretch(bool withPhasor) noexcept
    {
        const float next = following(phase);
        if (!(phase > 0.0f && next > phase)) // no phase yet, or a wrap
            return false;
        const float s = next - phase; // exact: the two lie within a factor of two
        int exponent = 0;
        std::frexp(phase, &exponent); // phase in [2^(exponent-1), 2^exponent)
        if (exponent <= lowestExponent)
            return false;
        const double spacing = std::ldexp(1.0, exponent - 24);
        // Rounded halfway, the step alternates with the last bit of the phase.
        if (std::abs(static_cast<double>(increment - s)) == 0.5 * spacing)
            return false;

        // Every step that ends at most one spacing below the power of two, and not above 2π,
        // rounds to the same size (the exact sum stays below the power of two).
        const double limit = std::min(std::ldexp(1.0, exponent) - spacing, static_cast<double>(twoPi));
        const double p = phase, ds = s;
        double k = std::floor((limit - p) / ds);
        while (k > 0.0 && p + k * ds > limit) // both products exact in double
            k -= 1.0;
        while (p + (k + 1.0) * ds <= limit)
            k += 1.0;
        if (k < 1.0)
            return false;

        step = s;
        left = static_cast<int>(std::min(k, static_cast<double>(maxStretch)));
        inGroup = 0;
        phasorStale = !withPhasor;
        if (withPhasor)
        {
            auto& t = turnsByBinade[static_cast<size_t>(exponent - lowestExponent)];
            if (!t.known)
            {
                for (size_t j = 0; j < group; ++j)
                {
                    const double angle = static_cast<double>(j + 1) * ds;
                    t.sine[j] = std::sin(angle);
                    t.cosine[j] = std::cos(angle);
                }
                t.known = true;
            }
            turns = &t;
            re = std::cos(p);
            im = std::sin(p);
        }
        return true;
    }

    // The next step of the stretch, one at a time.
    float nextSine() noexcept
    {
        const auto j = static_cast<size_t>(inGroup);
        const double sine = re * turns->sine[j] + im * turns->cosine[j];
        if (++inGroup == group)
        {
            re = re * turns->cosine[group - 1] - im * turns->sine[group - 1];
            im = sine;
            inGroup = 0;
        }
        phase += step;
        --left;
        return static_cast<float>(sine);
    }

    // Whole groups of steps of the stretch, with the arithmetic of nextSine. On copies: the sines
    // written could otherwise be the members, for all the compiler knows.
    template <typename Lanes> void wholeGroups(float* sines, int groups) noexcept
    {
        const Turns& t = *turns;
        typename Lanes::D4 turnSines[group / 4], turnCosines[group / 4];
        for (int k = 0; k < group / 4; ++k)
        {
            turnSines[k] = Lanes::load(t.sine.data() + 4 * k);
            turnCosines[k] = Lanes::load(t.cosine.data() + 4 * k);
        }
        const double lastSine = t.sine[group - 1], lastCosine = t.cosine[group - 1];
        const float groupSteps = static_cast<float>(group) * step;
        double r = re, i = im;
        float p = phase;
        for (int g = 0; g < groups; ++g)
        {
            const auto br = Lanes::broadcast(r), bi = Lanes::broadcast(i);
            for (int k = 0; k < group / 4; ++k)
                Lanes::store(sines + group * g + 4 * k,
                             Lanes::toFloat(br * turnSines[k] + bi * turnCosines[k]));
            const double nextI = r * lastSine + i * lastCosine;
            r = r * lastCosine - i * lastSine;
            i = nextI;
            p += groupSteps; // exact: the group's steps and the sum lie on the phase's grid
        }
        re = r;
        im = i;
        phase = p;
        left -= group * groups;
    }

    float phase = 0.0f;
    float increment = 0.0f;
    float step = 0.0f;
    int left = 0;              // steps left in the stretch
    int inGroup = 0;           // steps taken of the current group
    bool phasorStale = false;  // the stretch was counted without its phasor (by skip)
    double re = 1.0, im = 0.0; // e^(ip) at the start of the group
    const Turns* turns = nullptr;
    std::array<Turns, 8 - lowestExponent> turnsByBinade{};
};
} // namespace vesk::engine
