#include "engine/OversamplingFilters.h"

#include <cmath>
#include <vector>

namespace vesk::engine
{
namespace
{
double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 64; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// Kaiser's estimate of the window's shape for a stop band `attenuation` dB down.
double kaiserBeta(double attenuation)
{
    return attenuation > 50.0 ? 0.1102 * (attenuation - 8.7)
                              : 0.5842 * std::pow(attenuation - 21.0, 0.4) + 0.07886 * (attenuation - 21.0);
}

// Taps -half .. half of a windowed sinc low-pass at `cutoff` (of the filter's own sample rate),
// scaled to a gain of exactly 1 at 0 Hz.
std::vector<double> lowPass(int half, double cutoff, double attenuation)
{
    constexpr double pi = 3.14159265358979323846;
    const double beta = kaiserBeta(attenuation);
    std::vector<double> taps(static_cast<size_t>(2 * half + 1));
    double sum = 0.0;
    for (int n = -half; n <= half; ++n)
    {
        const double r = static_cast<double>(n) / half;
        const double window = besselI0(beta * std::sqrt(1.0 - r * r)) / besselI0(beta);
        const double sinc = n == 0 ? 2.0 * cutoff : std::sin(2.0 * pi * cutoff * n) / (pi * n);
        taps[static_cast<size_t>(n + half)] = sinc * window;
        sum += taps[static_cast<size_t>(n + half)];
    }
    for (auto& t : taps)
        t /= sum;
    return taps;
}

// A half-band: every even tap but the centre exactly zero, the centre exactly one half.
std::vector<double> halfBand(int half, double attenuation)
{
    auto taps = lowPass(half, 0.25, attenuation);
    double odd = 0.0;
    for (int n = -half; n <= half; ++n)
        if (n % 2 != 0)
            odd += taps[static_cast<size_t>(n + half)];
    for (int n = -half; n <= half; ++n)
    {
        auto& t = taps[static_cast<size_t>(n + half)];
        t = n == 0 ? 0.5 : n % 2 == 0 ? 0.0 : t * 0.5 / odd; // the odd taps sum to one half
    }
    return taps;
}

OversamplingFilters design()
{
    OversamplingFilters f;
    const auto first = halfBand(2 * OversamplingFilters::firstPairs - 1, 70.0);
    const int firstCentre = 2 * OversamplingFilters::firstPairs - 1;
    for (int j = 0; j < OversamplingFilters::firstPairs; ++j)
        f.first[static_cast<size_t>(j)] =
            static_cast<float>(2.0 * first[static_cast<size_t>(firstCentre + 2 * j + 1)]);

    const auto middle = halfBand(2 * OversamplingFilters::middlePairs - 1, 70.0);
    const int middleCentre = 2 * OversamplingFilters::middlePairs - 1;
    for (int j = 0; j < OversamplingFilters::middlePairs; ++j)
    {
        const double tap = middle[static_cast<size_t>(middleCentre + 2 * j + 1)];
        f.middle[static_cast<size_t>(j)] = static_cast<float>(2.0 * tap);
        f.middleDecimating[static_cast<size_t>(j)] = static_cast<float>(tap);
    }

    // Pass to 20 kHz of 48 kHz, stop from 24 kHz: a cutoff of 22 kHz at 96 kHz.
    const auto last = lowPass(OversamplingFilters::lastHalf, 22.0 / 96.0, 70.0);
    for (int k = 0; k <= OversamplingFilters::lastHalf; ++k)
        f.last[static_cast<size_t>(k)] =
            static_cast<float>(last[static_cast<size_t>(OversamplingFilters::lastHalf + k)]);
    return f;
}
} // namespace

const OversamplingFilters& OversamplingFilters::get()
{
    static const OversamplingFilters filters = design();
    return filters;
}
} // namespace vesk::engine
