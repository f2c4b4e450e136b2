#pragma once

#include "engine/FastTanh.h"
#include "engine/OversamplingFilters.h"
#include "engine/RunBuffer.h"

#include <algorithm>
#include <array>

namespace vesk::engine
{
// One channel of the high-quality saturator: up to four times the rate, tanh(g x) / g there, and
// back, OversamplingFilters::latency samples late. Eight samples at a time; a run is handed over
// whole, and each stage keeps the samples its filter still needs for the next one.
class Oversampler
{
public:
    static constexpr int latency = OversamplingFilters::latency;

    // Takes the filters (designed on first use, which allocates) and silences every stage.
    void prepare()
    {
        filters = &OversamplingFilters::get();
        reset();
    }

    // Silence in every stage.
    void reset() noexcept
    {
        base.fill(0.0f);
        for (auto* b : {&ones, &evens, &odds})
            b->fill(0.0f);
        halvesEven.fill(0.0f);
        halvesOdd.fill(0.0f);
    }

    // Once prepared: `n` samples (at most maxRunLength) from `in` through the saturator, into `out`; the gain
    // of each is gains[i] with its limit limits[i] (FastTanh::limitFor), or `gain` and `limit` throughout
    // when `gains` is null. `out` needs room for the last group of eight.
    template <typename Lanes>
    void process(const float* in, float* out, int n, float gain, float limit, const float* gains,
                 const float* limits) noexcept
    {
        using L = Lanes;
        const auto& f = *filters;
        const int padded = (n + 7) / 8 * 8;
        std::copy(in, in + n, base.data() + firstHistory);

        // 1 to 2: twice as many, in order.
        interpolate<L, OversamplingFilters::firstPairs>(
            base.data() + firstHistory, f.first.data(), padded,
            [&](int t, typename L::F8 even, typename L::F8 odd)
            { L::interleave8(even, odd, ones.data() + middleHistory + 2 * t); });
        // 2 to 4: the even and the odd samples apart, where the saturator and the decimator take them.
        interpolate<L, OversamplingFilters::middlePairs>(
            ones.data() + middleHistory, f.middle.data(), 2 * padded,
            [&](int t, typename L::F8 even, typename L::F8 odd)
            {
                L::store8(evens.data() + middleHistory + t, even);
                L::store8(odds.data() + middleHistory + t, odd);
            });
        saturate<L>(2 * padded, gain, limit, gains, limits);
        decimateHalfBand<L>(f, 2 * padded);
        decimateLast<L>(f, out, padded);

        // What each stage still needs: the latest samples of its input.
        keep(base, firstHistory, n);
        keep(ones, middleHistory, 2 * n);
        keep(evens, middleHistory, 2 * n);
        keep(odds, middleHistory, 2 * n);
        keep(halvesEven, lastHistory, n);
        keep(halvesOdd, lastHistory, n);
    }

private:
    static constexpr int firstHistory = 2 * OversamplingFilters::firstPairs - 1;
    static constexpr int middleHistory = 2 * OversamplingFilters::middlePairs;
    static constexpr int lastHistory = OversamplingFilters::lastHalf;
    static constexpr int room = 2 * maxRunLength + 16;

    template <size_t size> static void keep(std::array<float, size>& buffer, int history, int used) noexcept
    {
        std::copy(buffer.begin() + used, buffer.begin() + used + history, buffer.begin());
    }

    // The sum of c(k) x(k) (k = 0 .. count - 1) in four partial sums, so that the additions do not
    // wait on each other: (s0 + s1) + (s2 + s3), each s taking every fourth term in turn.
    template <typename L, int count, typename Coefficient, typename Samples>
    static typename L::F8 sumOf(Coefficient c, Samples x) noexcept
    {
        auto s0 = L::broadcast8(0.0f), s1 = s0, s2 = s0, s3 = s0;
        int k = 0;
        for (; k + 4 <= count; k += 4)
        {
            s0 = s0 + L::broadcast8(c(k)) * x(k);
            s1 = s1 + L::broadcast8(c(k + 1)) * x(k + 1);
            s2 = s2 + L::broadcast8(c(k + 2)) * x(k + 2);
            s3 = s3 + L::broadcast8(c(k + 3)) * x(k + 3);
        }
        if (k < count)
            s0 = s0 + L::broadcast8(c(k)) * x(k);
        if (k + 1 < count)
            s1 = s1 + L::broadcast8(c(k + 1)) * x(k + 1);
        if (k + 2 < count)
            s2 = s2 + L::broadcast8(c(k + 2)) * x(k + 2);
        return (s0 + s1) + (s2 + s3);
    }

    // out[2t] = in[t - pairs], out[2t + 1] = sum of c[j] (in[t - pairs - j] + in[t - pairs + 1 + j]).
    template <typename L, int pairs, typename Emit>
    static void interpolate(const float* in, const float* c, int n, Emit emit) noexcept
    {
        for (int t = 0; t < n; t += 8)
        {
            const float* at = in + t - pairs;
            const auto odd = sumOf<L, pairs>([&](int j) { return c[j]; },
                                             [&](int j) { return L::load8(at - j) + L::load8(at + 1 + j); });
            emit(t, L::load8(at), odd);
        }
    }

    template <typename L>
    void saturate(int n, float gain, float limit, const float* gains, const float* limits) noexcept
    {
        auto g = L::broadcast8(gain), h = L::broadcast8(limit);
        for (int m = 0; m < n; m += 8)
        {
            if (gains != nullptr) // two of these at the outer rate's sample m / 2
            {
                float gs[8], hs[8];
                for (int k = 0; k < 8; ++k)
                {
                    gs[k] = gains[(m + k) / 2];
                    hs[k] = limits[(m + k) / 2];
                }
                g = L::load8(gs);
                h = L::load8(hs);
            }
            for (auto* stream : {evens.data(), odds.data()})
            {
                float* p = stream + middleHistory + m;
                L::store8(p, FastTanh::scaled8<L>(L::load8(p), g, h));
            }
        }
    }

    // 4 to 2: y[q] = 0.5 evens[q - c] + sum of e[j] (odds[q - c - 1 - j] + odds[q - c + j]), c = pairs.
    template <typename L> void decimateHalfBand(const OversamplingFilters& f, int n) noexcept
    {
        constexpr int pairs = OversamplingFilters::middlePairs;
        const float* e = f.middleDecimating.data();
        float halves[room];
        for (int q = 0; q < n; q += 8)
        {
            const float* even = evens.data() + middleHistory + q - pairs;
            const float* odd = odds.data() + middleHistory + q - pairs;
            const auto y = L::broadcast8(0.5f) * L::load8(even) +
                           sumOf<L, pairs>([&](int j) { return e[j]; },
                                           [&](int j) { return L::load8(odd - 1 - j) + L::load8(odd + j); });
            L::store8(halves + q, y);
        }
        // The even and the odd ones apart, for the last decimator.
        for (int q = 0; q < n; q += 16)
        {
            typename L::F8 a, b;
            L::deinterleave8(halves + q, a, b);
            L::store8(halvesEven.data() + lastHistory + q / 2, a);
            L::store8(halvesOdd.data() + lastHistory + q / 2, b);
        }
    }

    // 2 to 1: s[i] = sum of h[n] y[2i - 2c - n] over n = -half .. half, c = half / 2, by the
    // even and the odd taps.
    template <typename L> void decimateLast(const OversamplingFilters& f, float* out, int n) noexcept
    {
        constexpr int half = OversamplingFilters::lastHalf, c = half / 2;
        const float* h = f.last.data();
        for (int i = 0; i < n; i += 8)
        {
            const float* even = halvesEven.data() + lastHistory + i - c;
            const float* odd = halvesOdd.data() + lastHistory + i - c;
            // The centre, the even taps beside it and the odd ones.
            const auto evenTaps = sumOf<L, c>([&](int k) { return h[2 * k + 2]; }, [&](int k)
                                              { return L::load8(even - k - 1) + L::load8(even + k + 1); });
            const auto oddTaps = sumOf<L, c>([&](int k) { return h[2 * k + 1]; }, [&](int k)
                                             { return L::load8(odd - 1 - k) + L::load8(odd + k); });
            const auto s = L::broadcast8(h[0]) * L::load8(even) + (evenTaps + oddTaps);
            L::store8(out + i, s);
        }
    }

    const OversamplingFilters* filters = nullptr;
    std::array<float, firstHistory + maxRunLength + 16> base{};
    std::array<float, middleHistory + room> ones{}, evens{}, odds{};
    std::array<float, lastHistory + maxRunLength + 16> halvesEven{}, halvesOdd{};
};
} // namespace vesk::engine
