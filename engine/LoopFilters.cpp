#include "engine/LoopFilters.h"

#include <cmath>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

void store(Coefficients& target, float b0, float b1, float b2, float a1, float a2) noexcept
{
    // Normalised layout: b0, b1, b2, a1, a2 (a0 is 1).
    auto* c = target.getRawCoefficients();
    c[0] = b0;
    c[1] = b1;
    c[2] = b2;
    c[3] = a1;
    c[4] = a2;
}
} // namespace

void LoopFilters::prepare(double sampleRate)
{
    for (auto& f : lowCutFilters)
    {
        f.coefficients = Coefficients::makeHighPass(sampleRate, 120.0f, q);
        f.reset();
    }
    for (auto& f : highCutFilters)
    {
        f.coefficients = Coefficients::makeLowPass(sampleRate, 7000.0f, q);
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
            store(*f.coefficients, c, -2.0f * c, c, 2.0f * c * (k * k - 1.0f), c * (1.0f - k * invQ + k * k));
    }

    // Second-order low-pass at the high cut, kept below Nyquist.
    {
        const auto fh = static_cast<float>(juce::jmin(static_cast<double>(lastHighCut), 0.45 * sampleRate));
        const float n = 1.0f / std::tan(pi * fh / sr);
        const float c = 1.0f / (1.0f + n * invQ + n * n);
        for (auto& f : highCutFilters)
            store(*f.coefficients, c, 2.0f * c, c, 2.0f * c * (1.0f - n * n), c * (1.0f - n * invQ + n * n));
    }
}
