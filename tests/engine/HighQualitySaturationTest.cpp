// The oversampled saturator: no folded harmonics where the plain one folds them, the echoes at
// their times, and a switch between the two that does not click.
#include "ProcessorHarness.h"
#include "engine/Oversampler.h"

#include <gtest/gtest.h>

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
constexpr double rate = 48000.0;

// The strongest component of `wet` (its last 32768 samples) that is neither the fundamental
// `hz` nor one of its harmonics below half the rate, in dB against the fundamental: what the
// saturator's harmonics above half the rate left when they folded back.
double strongestFoldedComponent(const std::vector<float>& wet, double hz)
{
    constexpr int order = 15, size = 1 << order;
    std::vector<float> data(2 * size, 0.0f);
    const size_t from = wet.size() - size;
    // A Kaiser window (beta 20): its side lobes lie far below what is measured here.
    auto besselI0 = [](double x)
    {
        double sum = 1.0, term = 1.0;
        for (int k = 1; k < 80; ++k)
        {
            term *= (x / (2.0 * k)) * (x / (2.0 * k));
            sum += term;
        }
        return sum;
    };
    for (int i = 0; i < size; ++i)
    {
        const double r = 2.0 * i / (size - 1) - 1.0;
        data[static_cast<size_t>(i)] =
            wet[from + static_cast<size_t>(i)] *
            static_cast<float>(besselI0(20.0 * std::sqrt(1.0 - r * r)) / besselI0(20.0));
    }
    juce::dsp::FFT(order).performFrequencyOnlyForwardTransform(data.data());
    const double binHz = rate / size;
    auto near = [&](int bin, double f) { return std::abs(bin * binHz - f) < 16 * binHz; };
    double fundamental = 0.0, strongest = 0.0;
    for (int bin = 1; bin < size / 2; ++bin)
    {
        const double power =
            static_cast<double>(data[static_cast<size_t>(bin)]) * data[static_cast<size_t>(bin)];
        if (near(bin, hz))
        {
            fundamental = std::max(fundamental, power);
            continue;
        }
        bool harmonic = bin * binHz < 40.0;
        for (int k = 3; k * hz < rate / 2; k += 2)
            harmonic = harmonic || near(bin, k * hz);
        if (!harmonic)
            strongest = std::max(strongest, power);
    }
    return 10.0 * std::log10(strongest / fundamental);
}

// A -6 dBFS sine through the loop at full drive, feedback 60 and the filters open; the wet signal.
std::vector<float> wetSignal(double hz, bool highQuality)
{
    ProcessorHarness h;
    for (const auto& [id, value] : {std::pair{ParameterIds::drive, 100.0f},
                                    {ParameterIds::feedback, 60.0f},
                                    {ParameterIds::lowcut, 20.0f},
                                    {ParameterIds::highcut, 20000.0f},
                                    {ParameterIds::mix, 100.0f}})
        h.set(id, value);
    h.processor.setHighQualitySaturation(highQuality);
    h.prepare(rate);
    const auto in = sine(2, static_cast<int>(4.0 * rate), hz, rate, 0.5f);
    const auto out = h.run(in);
    std::vector<float> wet(static_cast<size_t>(in.getNumSamples()));
    for (int i = 0; i < in.getNumSamples(); ++i)
        wet[static_cast<size_t>(i)] = out.getSample(0, i) - in.getSample(0, i);
    return wet;
}
} // namespace

TEST(HighQualitySaturation, LeavesNoFoldedHarmonicsWhereThePlainSaturatorFoldsThem)
{
    struct Case
    {
        double hz, highest; // dB against the fundamental
    };
    for (const auto& c : {Case{5000.0, -80.0}, Case{9000.0, -80.0}, Case{15000.0, -70.0}})
    {
        SCOPED_TRACE(c.hz);
        const double plain = strongestFoldedComponent(wetSignal(c.hz, false), c.hz);
        const double oversampled = strongestFoldedComponent(wetSignal(c.hz, true), c.hz);
        std::cout << "  " << c.hz << " Hz: strongest folded component " << plain << " dB plain, "
                  << oversampled << " dB oversampled\n";
        EXPECT_GT(plain, -60.0) << "the plain saturator folds (the measurement sees it)";
        EXPECT_LE(oversampled, c.highest);
    }
}

namespace
{
// How much later `b` is than `a` (in samples, a fraction of one at most), from the slope of the
// phase between them over 100 Hz .. 8 kHz, weighted by `a`'s strength.
double delayBetween(const std::vector<float>& a, const std::vector<float>& b)
{
    constexpr int order = 13, size = 1 << order;
    std::vector<float> fa(2 * size, 0.0f), fb(2 * size, 0.0f);
    std::copy(a.begin(), a.end(), fa.begin());
    std::copy(b.begin(), b.end(), fb.begin());
    juce::dsp::FFT fft(order);
    fft.performRealOnlyForwardTransform(fa.data());
    fft.performRealOnlyForwardTransform(fb.data());
    double slope = 0.0, weight = 0.0;
    for (int bin = static_cast<int>(100.0 / rate * size); bin < static_cast<int>(8000.0 / rate * size); ++bin)
    {
        const std::complex<double> x(fa[2 * static_cast<size_t>(bin)], fa[2 * static_cast<size_t>(bin) + 1]);
        const std::complex<double> y(fb[2 * static_cast<size_t>(bin)], fb[2 * static_cast<size_t>(bin) + 1]);
        const double w = std::norm(x), omega = 2.0 * juce::MathConstants<double>::pi * bin / size;
        slope += w * std::arg(y * std::conj(x)) * omega;
        weight += w * omega * omega;
    }
    return -slope / weight;
}

// The first three echoes of a soft click, each in a window of its own.
std::vector<std::vector<float>> echoesOfAClick(bool highQuality, float delayMs)
{
    ProcessorHarness h;
    h.set(ParameterIds::sync, 0);
    h.set(ParameterIds::timems, delayMs);
    h.set(ParameterIds::feedback, 70);
    h.set(ParameterIds::mix, 100);
    h.set(ParameterIds::lowcut, 20);
    h.set(ParameterIds::highcut, 20000);
    h.processor.setHighQualitySaturation(highQuality);
    h.prepare(rate, 256);
    const double delay = delayMs * 0.001 * rate;
    const int length = static_cast<int>(4 * delay) + 4096;
    auto in = silence(2, length);
    for (int i = 0; i < 32; ++i) // a Hann pulse, quiet enough for the saturator to be linear
        for (int ch = 0; ch < 2; ++ch)
            in.setSample(ch, 1000 + i,
                         0.01f * static_cast<float>(
                                     std::pow(std::sin(juce::MathConstants<double>::pi * i / 32), 2.0)));
    const auto out = h.run(in);
    std::vector<std::vector<float>> echoes;
    for (int k = 1; k <= 3; ++k)
    {
        const int from = 1000 + static_cast<int>(k * delay) - 1024;
        std::vector<float> window(2048);
        for (int i = 0; i < 2048; ++i)
            window[static_cast<size_t>(i)] = out.getSample(0, from + i);
        echoes.push_back(window);
    }
    return echoes;
}
} // namespace

TEST(HighQualitySaturation, KeepsTheEchoTimes)
{
    // Whole and fractional delays: each echo where the plain saturator puts it, to a hundredth of
    // a sample; the later ones have passed the oversampled saturator once and twice.
    for (const float ms : {20.0f, 20.8385f, 312.5f})
    {
        SCOPED_TRACE(ms);
        const auto plain = echoesOfAClick(false, ms), oversampled = echoesOfAClick(true, ms);
        for (size_t k = 0; k < plain.size(); ++k)
        {
            const double apart = delayBetween(plain[k], oversampled[k]);
            std::cout << "  " << ms << " ms, echo " << k + 1 << ": " << apart << " samples apart\n";
            EXPECT_LT(std::abs(apart), 0.01) << "echo " << k + 1;
        }
    }
}

TEST(HighQualitySaturation, TheOversampledPathIsLinearPhaseAroundItsLatencyAndFlatTo18kHzAt48kHz)
{
    // A quiet impulse, where the saturator is a straight line: what the four filters do.
    Oversampler oversampler;
    oversampler.prepare();
    std::vector<double> response;
    std::array<float, maxRunLength + 8> in{}, out{};
    for (int run = 0; run < 3; ++run)
    {
        in.fill(0.0f);
        in[0] = run == 0 ? 1e-3f : 0.0f;
        oversampler.process<lanes::Baseline>(in.data(), out.data(), maxRunLength, 1.0f,
                                             FastTanh::limitFor8(1.0f), nullptr, nullptr);
        for (int i = 0; i < maxRunLength; ++i)
            response.push_back(out[static_cast<size_t>(i)] / 1e-3);
    }
    const int centre = Oversampler::latency;
    double sum = 0.0, asymmetry = 0.0;
    for (size_t i = 0; i < response.size(); ++i)
        sum += response[i];
    for (int k = 1; k <= centre; ++k)
        asymmetry = std::max(asymmetry, std::abs(response[static_cast<size_t>(centre + k)] -
                                                 response[static_cast<size_t>(centre - k)]));
    for (size_t i = 2 * static_cast<size_t>(centre) + 1; i < response.size(); ++i)
        EXPECT_EQ(response[i], 0.0) << "nothing after twice the latency: " << i;
    EXPECT_NEAR(sum, 1.0, 1e-5);
    EXPECT_LT(asymmetry, 1e-6) << "symmetric about the latency: linear phase, no echo moved";

    auto decibelsAt = [&](double hz)
    {
        std::complex<double> z = 0.0;
        for (size_t i = 0; i < response.size(); ++i)
            z += response[i] *
                 std::polar(1.0, -2.0 * juce::MathConstants<double>::pi * hz / rate * static_cast<double>(i));
        return 20.0 * std::log10(std::abs(z));
    };
    for (const double hz : {100.0, 1000.0, 5000.0, 10000.0, 15000.0, 18000.0, 19000.0, 20000.0})
        std::cout << "  " << hz << " Hz: " << decibelsAt(hz) << " dB\n";
    for (const double hz : {100.0, 1000.0, 5000.0, 10000.0, 15000.0, 18000.0})
        EXPECT_NEAR(decibelsAt(hz), 0.0, 0.05) << hz;
    EXPECT_NEAR(decibelsAt(19000.0), 0.0, 0.3);
}
