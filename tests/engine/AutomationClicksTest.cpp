// A knob turned or an automation lane drawn must never click. Each row jumps or drags one
// parameter at a block boundary while a tone plays through the echoes, and looks at what a click
// leaves behind: content above 10 kHz (the tones and their echoes have none) and sample-to-sample
// steps larger than the tone itself makes.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vesk::engine;
using namespace vesk::test;

namespace
{
struct Change
{
    const char* what;
    const char* id; // null: the high-quality saturation, on above 0.5
    float from, to;
    int dragBlocks; // 0: one jump; otherwise moved a step every block over this many blocks
    std::vector<std::pair<const char*, float>> settings{};
};

struct Tone
{
    const char* name;
    double leftHz, rightHz;
};

struct Measured
{
    float highBandPeak = 0.0f; // above 10 kHz, from the moment of the change on
    float largestStep = 0.0f;
};

// A steep high-pass at 10 kHz: four second-order sections.
class HighBand
{
public:
    explicit HighBand(double rate)
    {
        for (auto& f : sections)
            f.coefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass(rate, 10000.0f, 0.7071f);
    }
    float process(float x)
    {
        for (auto& f : sections)
            x = f.processSample(x);
        return x;
    }

private:
    juce::dsp::IIR::Filter<float> sections[4];
};

void apply(ProcessorHarness& h, const Change& row, float value)
{
    if (row.id == nullptr)
        h.processor.setHighQualitySaturation(value > 0.5f);
    else
        h.set(row.id, value);
}

// Renders the tone (faded in over 50 ms, so that its start is no click of its own) at -12 dBFS
// with mix 100 and feedback 50 in 512-sample blocks, `row`'s parameter at `startValue`. With
// `move`, the row's change starts at block `changeBlock`. Measures over the 1.5 s from there on.
Measured render(double rate, const Tone& tone, const Change& row, float startValue, bool move,
                int changeBlock)
{
    constexpr int block = 512;
    const int changeAt = changeBlock * block;
    const int length = changeAt + static_cast<int>(1.5 * rate);

    ProcessorHarness h;
    h.set(ParameterIds::mix, 100);
    h.set(ParameterIds::feedback, 50);
    apply(h, row, startValue);
    for (const auto& [id, v] : row.settings)
        h.set(id, v);
    h.prepare(rate, block);

    juce::AudioBuffer<float> out(2, length);
    const double fadeIn = 0.05 * rate;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        const double level =
            0.25 * (i < fadeIn ? 0.5 - 0.5 * std::cos(juce::MathConstants<double>::pi * i / fadeIn) : 1.0);
        for (int ch = 0; ch < 2; ++ch)
            out.setSample(ch, i,
                          static_cast<float>(level * std::sin(2.0 * juce::MathConstants<double>::pi *
                                                              (ch == 0 ? tone.leftHz : tone.rightHz) * t)));
    }

    for (int start = 0, index = 0; start < length; start += block, ++index)
    {
        if (move && index >= changeBlock)
        {
            const int steps = juce::jmax(1, row.dragBlocks);
            const float progress = juce::jmin(1.0f, static_cast<float>(index - changeBlock + 1) / steps);
            apply(h, row, row.from + (row.to - row.from) * progress);
        }
        const int n = juce::jmin(block, length - start);
        juce::AudioBuffer<float> view(out.getArrayOfWritePointers(), 2, start, n);
        h.processBlock(view);
    }

    Measured m;
    for (int ch = 0; ch < 2; ++ch)
    {
        HighBand band(rate);
        for (int i = 0; i < length; ++i)
        {
            const float high = band.process(out.getSample(ch, i));
            if (i < changeAt)
                continue;
            m.highBandPeak = juce::jmax(m.highBandPeak, std::abs(high));
            m.largestStep =
                juce::jmax(m.largestStep, std::abs(out.getSample(ch, i) - out.getSample(ch, i - 1)));
        }
    }
    return m;
}

float decibels(float v)
{
    return juce::Decibels::gainToDecibels(v, -200.0f);
}

const std::vector<Tone> lowAndHigh = {{"220 Hz", 220.0, 220.0}, {"440/554 Hz", 440.0, 554.0}};

void expectNoClicks(double rate, const std::vector<Change>& changes, const std::vector<Tone>& tones,
                    std::initializer_list<int> moments)
{
    for (const auto& c : changes)
        for (const auto& tone : tones)
            for (const int moment : moments)
            {
                SCOPED_TRACE(juce::String(c.what) + ", " + tone.name + ", block " + juce::String(moment));
                // Without the change, at the old value and at the new one: a new value may change
                // how the echoes add up with the dry tone, and so the size of the steps.
                const auto before = render(rate, tone, c, c.from, false, moment);
                const auto after = render(rate, tone, c, c.to, false, moment);
                const auto moved = render(rate, tone, c, c.from, true, moment);
                const float steady = juce::jmax(before.highBandPeak, after.highBandPeak);
                EXPECT_LT(decibels(moved.highBandPeak), -70.0f)
                    << "no change: " << decibels(steady) << " dBFS";
                EXPECT_LE(moved.largestStep, 2.0f * juce::jmax(before.largestStep, after.largestStep));
                if (std::getenv("VESK_PRINT_CLICKS") != nullptr)
                    std::printf("%-28s %-11s block %3d: above 10 kHz %7.1f dBFS (no change %7.1f), step %.4f "
                                "(%.4f)\n",
                                c.what, tone.name, moment, decibels(moved.highBandPeak), decibels(steady),
                                moved.largestStep, juce::jmax(before.largestStep, after.largestStep));
            }
}
} // namespace

TEST(AutomationClicks, JumpsAndDragsLeaveNothingAbove10kHz)
{
    const std::vector<Change> changes = {
        {"MOD 0 to 100", ParameterIds::mod, 0, 100, 0},
        {"MOD dragged", ParameterIds::mod, 0, 100, 40},
        {"WIDTH 100 to 0", ParameterIds::width, 100, 0, 0},
        {"WIDTH dragged", ParameterIds::width, 100, 0, 40},
        {"DUCK 0 to 100", ParameterIds::duck, 0, 100, 0},
        {"DRIVE 0 to 100", ParameterIds::drive, 0, 100, 0},
        {"HIGH CUT 7000 to 1500", ParameterIds::highcut, 7000, 1500, 0},
        {"HIGH CUT dragged", ParameterIds::highcut, 7000, 1500, 40},
        {"LOW CUT 120 to 1000", ParameterIds::lowcut, 120, 1000, 0},
        {"PING-PONG on", ParameterIds::pingpong, 0, 1, 0},
        {"PING-PONG off", ParameterIds::pingpong, 1, 0, 0},
        {"TIME 300 to 280 ms", ParameterIds::timems, 300, 280, 0, {{"sync", 0}}},
        {"TIME dragged 300 to 250 ms", ParameterIds::timems, 300, 250, 40, {{"sync", 0}}},
        {"OFFSET 0 to 10", ParameterIds::offset, 0, 10, 0},
        {"FEEDBACK 50 to 20", ParameterIds::feedback, 50, 20, 0},
        {"MIX 100 to 40", ParameterIds::mix, 100, 40, 0},
        {"DRY off", ParameterIds::dry, 1, 0, 0},
        {"DRY on", ParameterIds::dry, 0, 1, 0},
        {"HIGH-QUALITY SATURATION on", nullptr, 0, 1, 0, {{ParameterIds::drive, 100}}},
        {"HIGH-QUALITY SATURATION off", nullptr, 1, 0, 0, {{ParameterIds::drive, 100}}},
    };
    expectNoClicks(48000.0, changes, lowAndHigh, {48, 69, 101});
}

TEST(AutomationClicks, ALongGlideAt96kHzEndsWhereItAims)
{
    // At 2 s the line position is near 192000 samples, where single precision cannot place a
    // read head closer than 1/64 of a sample.
    const std::vector<Change> changes = {
        {"TIME 2000 to 1990 ms", ParameterIds::timems, 2000, 1990, 0, {{"sync", 0}}},
        {"TIME 1990 to 2000 ms", ParameterIds::timems, 1990, 2000, 0, {{"sync", 0}}},
    };
    expectNoClicks(96000.0, changes, {{"1 kHz", 1000.0, 1000.0}, {"440/554 Hz", 440.0, 554.0}}, {400, 433});
}
