#include "engine/LoopFilters.h"

#include <cmath>

namespace vesk::engine
{
namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
} // namespace

void LoopFilters::prepare(double sampleRate)
{
    const auto highPass = Coefficients::makeHighPass(sampleRate, 120.0f, q);
    for (auto& f : lowCutFilters)
    {
        f.setCoefficients(*highPass);
        f.reset();
    }
    // Below about 15.6 kHz the default high cut would sit above Nyquist; keep it where the
    // per-block update would put it (these coefficients are replaced before the first sample).
    const auto lowPass =
        Coefficients::makeLowPass(sampleRate, static_cast<float>(juce::jmin(7000.0, 0.45 * sampleRate)), q);
    for (auto& f : highCutFilters)
    {
        f.setCoefficients(*lowPass);
        f.reset();
    }
    lastLowCut = -1.0f;
    lastHighCut = -1.0f;
}

void LoopFilters::update(float lowCutHz, float highCutHz, double sampleRate)
{
    if (!(std::abs(lowCutHz - lastLowCut) > 0.01f) && !(std::abs(highCutHz - lastHighCut) > 0.01f))
        return;

    lastLowCut = lowCutHz;
    lastHighCut = highCutHz;

    constexpr float invQ = 1.6666666f;
    constexpr float pi = 3.1415927f;
    const auto sr = static_cast<float>(sampleRate);

    // Second-order high-pass at the low cut.
    {
        const float k = std::tan(pi * lastLowCut / sr);
        const float c = 1.0f / (1.0f + k * invQ + k * k);
        for (auto& f : lowCutFilters)
            f.setCoefficients(c, -2.0f * c, c, 2.0f * c * (k * k - 1.0f), c * (1.0f - k * invQ + k * k));
    }

    // Second-order low-pass at the high cut, kept below Nyquist.
    {
        const auto fh = static_cast<float>(juce::jmin(static_cast<double>(lastHighCut), 0.45 * sampleRate));
        const float n = 1.0f / std::tan(pi * fh / sr);
        const float c = 1.0f / (1.0f + n * invQ + n * n);
        for (auto& f : highCutFilters)
            f.setCoefficients(c, 2.0f * c, c, 2.0f * c * (1.0f - n * n), c * (1.0f - n * invQ + n * n));
    }
}
} // namespace vesk::engine
