// A literal, sample-by-sample model of the delay, written out step by step and sharing no code
// with the engine but the parameter table. The engine computes parts of each block ahead of time
// for speed; it must still give exactly the same samples.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
struct Section
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, s1 = 0, s2 = 0;
    float run(float x)
    {
        const float y = (b0 * x) + s1;
        s1 = (b1 * x) - (a1 * y) + s2;
        s2 = (b2 * x) - (a2 * y);
        return y;
    }
};

class LiteralDelay
{
public:
    void prepare(double rate, float timeIndex, float feedback, float mix)
    {
        sr = rate;
        length = 16 + static_cast<int>(4.5 * rate);
        line.assign(2, std::vector<float>(static_cast<size_t>(length), 0.0f));
        write = 0;
        const double d0 = noteValueBeats(static_cast<int>(std::nearbyint(timeIndex))) * 60.0 / 150.0 * rate;
        for (auto* s : {&dL, &dR})
        {
            s->reset(static_cast<int>(std::floor(0.06 * rate)));
            s->setCurrentAndTargetValue(static_cast<float>(d0));
        }
        fbS.reset(static_cast<int>(std::floor(0.03 * rate)));
        fbS.setCurrentAndTargetValue(feedback * 0.01f);
        mxS.reset(static_cast<int>(std::floor(0.03 * rate)));
        mxS.setCurrentAndTargetValue(mix * 0.01f);
        lastLow = lastHigh = -1.0f;
        for (auto& f : filters)
            f = {};
        onsetEnv = duckEnv = wow = flutter = 0.0f;
    }

    // `p` holds the thirteen plain values in table order.
    void process(juce::AudioBuffer<float>& buffer, const float* p, double bpm)
    {
        const int n = buffer.getNumSamples(), c = juce::jmin(2, buffer.getNumChannels());
        const double t =
            p[0] > 0.5f
                ? noteValueBeats(juce::jlimit(0, 11, static_cast<int>(std::nearbyint(p[1])))) * 60.0 / bpm
                : p[2] * 0.001;
        double l = t * sr;
        l = l < 16 ? 16 : std::min(l, static_cast<double>(length - 64));
        double r = l * (1.0 + p[3] * 0.01);
        r = r < 16 ? 16 : std::min(r, static_cast<double>(length - 64));
        dL.setTargetValue(static_cast<float>(l));
        dR.setTargetValue(static_cast<float>(r));

        if (std::abs(p[7] - lastLow) > 0.01f || std::abs(p[8] - lastHigh) > 0.01f)
        {
            lastLow = p[7];
            lastHigh = p[8];
            const float q = 1.6666666f, pi = 3.1415927f, fsr = static_cast<float>(sr);
            const float k = std::tan(pi * lastLow / fsr), ch = 1.0f / (1.0f + k * q + k * k);
            const float fh = static_cast<float>(std::min(static_cast<double>(lastHigh), 0.45 * sr));
            const float m = 1.0f / std::tan(pi * fh / fsr), cl = 1.0f / (1.0f + m * q + m * m);
            for (int i = 0; i < 2; ++i)
            {
                auto& hp = filters[i];
                hp.b0 = ch, hp.b1 = -2 * ch, hp.b2 = ch, hp.a1 = 2 * ch * (k * k - 1),
                hp.a2 = ch * (1 - k * q + k * k);
                auto& lp = filters[2 + i];
                lp.b0 = cl, lp.b1 = 2 * cl, lp.b2 = cl, lp.a1 = 2 * cl * (1 - m * m),
                lp.a2 = cl * (1 - m * q + m * m);
            }
        }
        fbS.setTargetValue(p[4] * 0.01f);
        mxS.setTargetValue(p[5] * 0.01f);

        const bool pingPong = p[6] > 0.5f && c == 2;
        const float fsr = static_cast<float>(sr), g = 1 + p[9] * 0.01f * 5, a = p[10] * 0.01f;
        const float wowInc = 3.7699115f / fsr, flutInc = 45.867256f / fsr, wowDepth = a * 0.004f * fsr,
                    flutDepth = a * 0.0004f * fsr, duck = p[11] * 0.01f,
                    r250 = std::exp(-1.0f / (0.25f * fsr)), widthF = p[12] * 0.01f,
                    r50 = std::exp(-1.0f / (0.05f * fsr));

        for (int i = 0; i < n; ++i)
        {
            const float fb = fbS.getNextValue(), mx = mxS.getNextValue();
            wow += wowInc;
            flutter += flutInc;
            if (wow > 6.2831855f)
                wow -= 6.2831855f;
            if (flutter > 6.2831855f)
                flutter -= 6.2831855f;
            const float m = flutDepth * std::sin(flutter) + wowDepth * std::sin(wow);
            const float yL = readLine(0, dL.getNextValue() + m);
            const float xL = buffer.getSample(0, i);
            const float yR = readLine(1, dR.getNextValue() + 0.9f * m);
            const float xR = buffer.getSample(juce::jmin(1, c - 1), i);
            const float sL = std::tanh(g * (fb * yL)) / g, sR = std::tanh(g * (fb * yR)) / g;
            const float wL = pingPong ? 0.5f * (xL + xR) + sR : xL + sL;
            const float wR = pingPong ? sL : xR + sR;
            line[0][static_cast<size_t>(write)] = filters[2].run(filters[0].run(wL));
            line[1][static_cast<size_t>(write)] = filters[3].run(filters[1].run(wR));
            const float peak = std::max(std::abs(xL), std::abs(xR));
            duckEnv = peak > duckEnv ? peak : duckEnv * r250;
            const float gd = 1 - juce::jlimit(0.0f, 1.0f, 3 * duckEnv) * duck;
            const float mid = 0.5f * (yL + yR), side = 0.5f * (yL - yR) * widthF;
            if (c == 1)
                buffer.setSample(0, i, (mx * mid) * gd + xL);
            else
            {
                buffer.setSample(0, i, (mx * (mid + side)) * gd + xL);
                buffer.setSample(1, i, (mx * (mid - side)) * gd + xR);
            }
            onsetEnv = peak > onsetEnv ? peak : onsetEnv * r50;
            write = (write + 1) % length;
        }
    }

private:
    float readLine(int ch, float p) const
    {
        p = p < 8 ? 8 : std::min(p, static_cast<float>(length - 8));
        double r = write - static_cast<double>(p);
        while (r < 0)
            r += length;
        const int k = static_cast<int>(r);
        const float f = static_cast<float>(r - k);
        const auto& v = line[static_cast<size_t>(ch)];
        return v[static_cast<size_t>(k)] +
               (v[static_cast<size_t>((k + 1) % length)] - v[static_cast<size_t>(k)]) * f;
    }

    double sr = 48000;
    int length = 0, write = 0;
    std::vector<std::vector<float>> line;
    juce::SmoothedValue<float> dL, dR, fbS, mxS;
    Section filters[4];
    float lastLow = -1, lastHigh = -1, onsetEnv = 0, duckEnv = 0, wow = 0, flutter = 0;
};

juce::AudioBuffer<float> music(int channels, int length, int seed)
{
    juce::Random random(seed);
    juce::AudioBuffer<float> b(channels, length);
    b.clear();
    for (int i = 0; i < length; ++i)
    {
        const float env = (i % 9000) < 1500 ? 0.9f : 0.0f;
        for (int ch = 0; ch < channels; ++ch)
            b.setSample(ch, i,
                        env * (random.nextFloat() - 0.5f) +
                            0.3f * std::sin(static_cast<float>(i) * 0.031f * static_cast<float>(ch + 1)));
    }
    return b;
}
} // namespace

TEST(ReferenceModel, EngineMatchesTheLiteralLoopSampleForSample)
{
    struct Scenario
    {
        const char* name;
        int channels;
        double rate;
        int block;
        std::vector<std::pair<const char*, float>> settings;
    };
    const Scenario scenarios[] = {
        {"defaults", 2, 48000.0, 512, {}},
        {"all stages",
         2,
         48000.0,
         333,
         {{"feedback", 70},
          {"drive", 50},
          {"mod", 100},
          {"duck", 50},
          {"pingpong", 1},
          {"width", 60},
          {"offset", 20},
          {"sync", 0},
          {"timems", 350}}},
        {"short free time, odd blocks",
         2,
         44100.0,
         37,
         {{"sync", 0}, {"timems", 1}, {"mod", 100}, {"feedback", 95}}},
        {"mono", 1, 96000.0, 128, {{"feedback", 80}, {"mod", 60}, {"offset", -40}, {"highcut", 20000}}},
    };

    for (const auto& s : scenarios)
    {
        SCOPED_TRACE(s.name);
        ProcessorHarness h(s.channels);
        for (const auto& [id, v] : s.settings)
            h.set(id, v);
        h.prepare(s.rate, s.block);

        LiteralDelay model;
        model.prepare(s.rate, h.get("time"), h.get("feedback"), h.get("mix"));

        auto input = music(s.channels, 60000, 4);
        juce::Random moves(12);
        for (int start = 0; start < input.getNumSamples(); start += s.block)
        {
            if (start > 20000 && moves.nextInt(6) == 0) // automation between blocks
            {
                const char* id = ParameterIds::all[static_cast<size_t>(moves.nextInt(13))];
                h.processor.parameters.getParameter(id)->setValueNotifyingHost(moves.nextFloat());
            }
            const int n = juce::jmin(s.block, input.getNumSamples() - start);
            juce::AudioBuffer<float> engineBlock(s.channels, n), modelBlock(s.channels, n);
            for (int ch = 0; ch < s.channels; ++ch)
            {
                engineBlock.copyFrom(ch, 0, input, ch, start, n);
                modelBlock.copyFrom(ch, 0, input, ch, start, n);
            }
            float values[13];
            for (size_t k = 0; k < 13; ++k)
                values[k] = h.get(ParameterIds::all[k]);

            h.processBlock(engineBlock);
            model.process(modelBlock, values, 150.0);

            for (int ch = 0; ch < s.channels; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(engineBlock.getSample(ch, i), modelBlock.getSample(ch, i))
                        << "channel " << ch << " sample " << start + i;
        }
    }
}
