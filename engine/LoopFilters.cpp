#include "engine/LoopFilters.h"

#include <cmath>

namespace vesk::engine
{
namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// The cutoffs stay below this share of the sample rate, clear of Nyquist.
constexpr double highestCutoffShare = 0.45;
} // namespace

void LoopFilters::prepare(double sampleRate)
{
    rate = sampleRate;
    const auto highPass = Coefficients::makeHighPass(sampleRate, 120.0f, q);
    for (auto& f : lowCutFilters)
        f.setCoefficients(*highPass);
    // Below about 15.6 kHz the default high cut would sit above Nyquist; keep it where the
    // per-block update would put it (these coefficients are replaced before the first sample).
    const auto lowPass = Coefficients::makeLowPass(
        sampleRate, static_cast<float>(juce::jmin(7000.0, highestCutoffShare * sampleRate)), q);
    for (auto& f : highCutFilters)
        f.setCoefficients(*lowPass);
    restart();
}

void LoopFilters::update(float lowCutHz, float highCutHz, double sampleRate)
{
    // The comparison is with the last accepted cutoffs, so slow drift still adds up: from 120 Hz,
    // 120.006 is ignored but 120.012 is taken.
    if (!(std::abs(lowCutHz - lastLowCut) > 0.01f) && !(std::abs(highCutHz - lastHighCut) > 0.01f))
        return;

    const bool first = lastLowCut < 0.0f;
    lastLowCut = lowCutHz;
    lastHighCut = highCutHz;
    rate = sampleRate;

    // The glides take up glideLength only here, so a new length must be set before the first
    // update after prepare.
    if (first || glideLength == 0)
    {
        lowGlide.reset(glideLength, std::log(static_cast<double>(lastLowCut)));
        highGlide.reset(glideLength, std::log(static_cast<double>(lastHighCut)));
        gliding = false;
        design(lastLowCut, lastHighCut);
        return;
    }

    // Gliding in logarithms covers equal ratios: from rest, halfway from 120 to 480 Hz is 240 Hz.
    lowGlide.setTarget(std::log(static_cast<double>(lastLowCut)));
    highGlide.setTarget(std::log(static_cast<double>(lastHighCut)));
    gliding = true;
}

void LoopFilters::glideOn() noexcept
{
    const double low = lowGlide.next();
    const double high = highGlide.next();
    if (!lowGlide.isMoving() && !highGlide.isMoving())
    {
        gliding = false;
        design(lastLowCut, lastHighCut);
        return;
    }
    const double limit = highestCutoffShare * rate;
    design(static_cast<float>(juce::jmin(std::exp(low), limit)), static_cast<float>(std::exp(high)));
}

void LoopFilters::design(float lowCutHz, float highCutHz) noexcept
{
    constexpr float invQ = 1.0f / q;
    constexpr float pi = 3.1415927f;
    const auto sr = static_cast<float>(rate);

    // Second-order high-pass at the low cut.
    {
        const float k = std::tan(pi * lowCutHz / sr);
        const float c = 1.0f / (1.0f + k * invQ + k * k);
        for (auto& f : lowCutFilters)
            f.setCoefficients(c, -2.0f * c, c, 2.0f * c * (k * k - 1.0f), c * (1.0f - k * invQ + k * k));
    }

    // Second-order low-pass at the high cut, kept below Nyquist.
    {
        const auto fh =
            static_cast<float>(juce::jmin(static_cast<double>(highCutHz), highestCutoffShare * rate));
        const float n = 1.0f / std::tan(pi * fh / sr);
        const float c = 1.0f / (1.0f + n * invQ + n * n);
        for (auto& f : highCutFilters)
            f.setCoefficients(c, 2.0f * c, c, 2.0f * c * (1.0f - n * n), c * (1.0f - n * invQ + n * n));
    }
}
} // namespace vesk::engine
