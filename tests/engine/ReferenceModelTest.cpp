// A literal, sample-by-sample model of the delay, written out step by step and sharing no code
// with the engine but the parameter table (and, when asked, its two approximations). The engine
// goes through a block in runs, stage by stage, four samples at a time; with the approximations
// in the model it must still give exactly the same samples, and without them (std::tanh and
// std::sin) it must stay within 1e-5 of the literal loop.
#include "ProcessorHarness.h"
#include "engine/FastTanh.h"
#include "engine/SineOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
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

// A move of a setting in the extended model: a cubic from `from`, leaving at speed `v0` (per
// sample), to `to`, arriving at rest after `n` samples; written as a polynomial in t = k / n.
struct Move
{
    double from = 0, to = 0, v0 = 0;
    int n = 0, k = 0;

    bool active() const { return k < n; }
    double at(int step) const
    {
        if (step >= n)
            return to;
        const double t = static_cast<double>(step) / n, d = to - from, w = v0 * n;
        return from + w * t + (3 * d - 2 * w) * t * t + (w - 2 * d) * t * t * t;
    }
    double speedNow() const
    {
        if (k >= n)
            return 0;
        const double t = static_cast<double>(k) / n, d = to - from, w = v0 * n;
        return (w + 2 * (3 * d - 2 * w) * t + 3 * (w - 2 * d) * t * t) / n;
    }
    void retarget(double target)
    {
        if (target == to)
            return;
        if (n == 0)
            *this = {target, target, 0, 0, 0};
        else
            *this = {at(k), target, speedNow(), n, 0};
    }
    void jump(double v) { *this = {v, v, 0, n, n}; }
    double step(int samples = 1)
    {
        k = std::min(n, k + samples);
        return at(k);
    }
};

// What the model computes tanh and the two sines with: the library's float functions, the
// correctly rounded values (from the double functions), those values one ulp toward zero wherever
// their last bit is set (a library that is faithful but not correctly rounded, alike on every
// platform), or the engine's approximations (its rational tanh(g x) / g, and its oscillators
// stepped as the engine steps them).
enum class Functions
{
    library,
    rounded,
    faithful,
    engines
};

float roundedAs(Functions f, double exact)
{
    const auto r = static_cast<float>(exact);
    if (f != Functions::faithful)
        return r;
    uint32_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    return (bits & 1u) != 0 ? std::nextafter(r, 0.0f) : r;
}

class LiteralDelay
{
public:
    // Without glides, the design's own rules: the delay times glide linearly, feedback and mix
    // ramp, everything else switches at the block boundary. With glides, every setting moves as
    // the engine promises: the delay times and the depth of modulation over 60 ms, drive, duck,
    // width and the cutoffs (in octaves, fresh coefficients every sample) over 30 ms, ping-pong by a
    // 20 ms fade. A modulated read position is the delay plus the offset in double precision.
    explicit LiteralDelay(bool withGlides, Functions f = Functions::library)
        : glides(withGlides), functions(f)
    {
    }

    void prepare(double rate, float feedback, float mix)
    {
        sr = rate;
        length = 16 + static_cast<int>(4.5 * rate);
        line.assign(2, std::vector<float>(static_cast<size_t>(length), 0.0f));
        write = 0;
        for (auto* s : {&dL, &dR})
            s->reset(static_cast<int>(std::floor(0.06 * rate)));
        fbS.reset(static_cast<int>(std::floor(0.03 * rate)));
        fbS.setCurrentAndTargetValue(feedback * 0.01f);
        mxS.reset(static_cast<int>(std::floor(0.03 * rate)));
        mxS.setCurrentAndTargetValue(mix * 0.01f);
        lastLow = lastHigh = -1.0f;
        for (auto& f : filters)
            f = {};
        onsetEnv = duckEnv = wow = flutter = 0.0f;
        wowSine.reset();
        flutterSine.reset();
        wowSine.setIncrement(3.7699115f / static_cast<float>(rate));
        flutterSine.setIncrement(45.867256f / static_cast<float>(rate));
        first = true;
        auto n = [rate](double seconds) { return static_cast<int>(std::floor(seconds * rate)); };
        for (auto* m : {&gL, &gR, &gMod})
            m->n = m->k = n(0.06);
        for (auto* m : {&gDrive, &gDuck, &gWidth, &gLow, &gHigh})
            m->n = m->k = n(0.03);
        gPing.n = gPing.k = n(0.02);
        gDry.n = gDry.k = n(0.02);
    }

    // `p` holds the plain values in table order.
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
        if (first) // the first block starts at its own delay times
        {
            dL.setCurrentAndTargetValue(static_cast<float>(l));
            dR.setCurrentAndTargetValue(static_cast<float>(r));
        }
        dL.setTargetValue(static_cast<float>(l));
        dR.setTargetValue(static_cast<float>(r));
        const float targetL = static_cast<float>(l), targetR = static_cast<float>(r);

        const float q = 1.6666666f, pi = 3.1415927f, fsr = static_cast<float>(sr);
        auto design = [&](float low, float high)
        {
            const float k = std::tan(pi * low / fsr), ch = 1.0f / (1.0f + k * q + k * k);
            const float fh = static_cast<float>(std::min(static_cast<double>(high), 0.45 * sr));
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
        };
        if (std::abs(p[7] - lastLow) > 0.01f || std::abs(p[8] - lastHigh) > 0.01f)
        {
            const bool firstCut = lastLow < 0;
            lastLow = p[7];
            lastHigh = p[8];
            if (!glides || firstCut)
            {
                design(lastLow, lastHigh);
                gLow.jump(std::log(static_cast<double>(lastLow)));
                gHigh.jump(std::log(static_cast<double>(lastHigh)));
            }
            else
            {
                gLow.retarget(std::log(static_cast<double>(lastLow)));
                gHigh.retarget(std::log(static_cast<double>(lastHigh)));
            }
        }
        fbS.setTargetValue(p[4] * 0.01f);
        mxS.setTargetValue(p[5] * 0.01f);

        const bool pingPong = p[6] > 0.5f && c == 2;
        const float g = 1 + p[9] * 0.01f * 5, a = p[10] * 0.01f;
        const float wowInc = 3.7699115f / fsr, flutInc = 45.867256f / fsr, wowDepth = a * 0.004f * fsr,
                    flutDepth = a * 0.0004f * fsr, duck = p[11] * 0.01f,
                    r250 = std::exp(-1.0f / (0.25f * fsr)), widthF = p[12] * 0.01f,
                    r50 = std::exp(-1.0f / (0.05f * fsr)), dryF = p[13] > 0.5f ? 1.0f : 0.0f;

        if (glides)
        {
            const std::pair<Move*, double> targets[] = {{&gL, targetL},
                                                        {&gR, targetR},
                                                        {&gMod, a},
                                                        {&gDrive, g},
                                                        {&gDuck, duck},
                                                        {&gWidth, widthF},
                                                        {&gPing, pingPong ? 1.0 : 0.0},
                                                        {&gDry, dryF}};
            for (const auto& [move, target] : targets)
                first ? move->jump(target) : move->retarget(target);
        }
        first = false;
        // The engine's oscillators skip their sines over a block without depth.
        const bool silent = wowDepth == 0.0f && flutDepth == 0.0f && !(glides && gMod.active());

        for (int i = 0; i < n; ++i)
        {
            const float fb = fbS.getNextValue(), mx = mxS.getNextValue();
            wow += wowInc;
            flutter += flutInc;
            if (wow > 6.2831855f)
                wow -= 6.2831855f;
            if (flutter > 6.2831855f)
                flutter -= 6.2831855f;
            float sinFlutter = 0.0f, sinWow = 0.0f;
            if (functions == Functions::library)
            {
                sinFlutter = std::sin(flutter);
                sinWow = std::sin(wow);
            }
            else if (functions == Functions::rounded || functions == Functions::faithful)
            {
                sinFlutter = roundedAs(functions, std::sin(static_cast<double>(flutter)));
                sinWow = roundedAs(functions, std::sin(static_cast<double>(wow)));
            }
            else if (silent)
            {
                wowSine.skip(1);
                flutterSine.skip(1);
            }
            else
            {
                sinFlutter = flutterSine.advance();
                sinWow = wowSine.advance();
            }
            float m = flutDepth * sinFlutter + wowDepth * sinWow;
            if (glides && gMod.active())
            {
                const auto am = static_cast<float>(gMod.step());
                m = am * 0.0004f * fsr * sinFlutter + am * 0.004f * fsr * sinWow;
            }
            double readL = static_cast<double>(dL.getNextValue()) + static_cast<double>(m);
            double readR = static_cast<double>(dR.getNextValue()) + static_cast<double>(0.9f * m);
            if (glides)
            {
                readL = (gL.active() ? gL.step() : static_cast<double>(targetL)) + static_cast<double>(m);
                readR =
                    (gR.active() ? gR.step() : static_cast<double>(targetR)) + static_cast<double>(0.9f * m);
            }
            const float yL = readLine(0, readL);
            const float xL = buffer.getSample(0, i);
            const float yR = readLine(1, readR);
            const float xR = buffer.getSample(juce::jmin(1, c - 1), i);
            const float gi =
                glides && gDrive.active() ? std::max(1.0f, static_cast<float>(gDrive.step())) : g;
            const float sL = saturate(fb * yL, gi), sR = saturate(fb * yR, gi);
            float wL = pingPong ? 0.5f * (xL + xR) + sR : xL + sL;
            float wR = pingPong ? sL : xR + sR;
            if (glides && gPing.active())
            {
                const auto f = static_cast<float>(gPing.step());
                wL = (xL + sL) + ((0.5f * (xL + xR) + sR) - (xL + sL)) * f;
                wR = (xR + sR) + (sL - (xR + sR)) * f;
            }
            if (glides && (gLow.active() || gHigh.active()))
            {
                const double low = gLow.step(), high = gHigh.step();
                if (!gLow.active() && !gHigh.active())
                    design(lastLow, lastHigh);
                else
                    design(static_cast<float>(std::min(std::exp(low), 0.45 * sr)),
                           static_cast<float>(std::exp(high)));
            }
            line[0][static_cast<size_t>(write)] = filters[2].run(filters[0].run(wL));
            line[1][static_cast<size_t>(write)] = filters[3].run(filters[1].run(wR));
            const float peak = std::max(std::abs(xL), std::abs(xR));
            duckEnv = peak > duckEnv ? peak : duckEnv * r250;
            const float di =
                glides && gDuck.active() ? juce::jlimit(0.0f, 1.0f, static_cast<float>(gDuck.step())) : duck;
            const float gd = 1 - juce::jlimit(0.0f, 1.0f, 3 * duckEnv) * di;
            const float wi = glides && gWidth.active()
                                 ? juce::jlimit(0.0f, 1.0f, static_cast<float>(gWidth.step()))
                                 : widthF;
            const float mid = 0.5f * (yL + yR), side = 0.5f * (yL - yR) * wi;
            const float dg =
                glides && gDry.active() ? juce::jlimit(0.0f, 1.0f, static_cast<float>(gDry.step())) : dryF;
            if (c == 1)
                buffer.setSample(0, i, (mx * mid) * gd + xL * dg);
            else
            {
                buffer.setSample(0, i, (mx * (mid + side)) * gd + xL * dg);
                buffer.setSample(1, i, (mx * (mid - side)) * gd + xR * dg);
            }
            onsetEnv = peak > onsetEnv ? peak : onsetEnv * r50;
            write = (write + 1) % length;
        }
    }

private:
    // tanh(g x) / g.
    float saturate(float x, float g) const
    {
        switch (functions)
        {
        case Functions::library:
            return std::tanh(g * x) / g;
        case Functions::rounded:
        case Functions::faithful:
            return roundedAs(functions, std::tanh(static_cast<double>(g * x))) / g;
        case Functions::engines:
            return FastTanh::scaled(x, g);
        }
        return x;
    }

    float readLine(int ch, double p) const
    {
        p = p < 8 ? 8 : std::min(p, static_cast<double>(length - 8));
        double r = write - p;
        while (r < 0)
            r += length;
        const int k = static_cast<int>(r);
        const float f = static_cast<float>(r - k);
        const auto& v = line[static_cast<size_t>(ch)];
        return v[static_cast<size_t>(k)] +
               (v[static_cast<size_t>((k + 1) % length)] - v[static_cast<size_t>(k)]) * f;
    }

    const bool glides;
    const Functions functions;
    SineOscillator wowSine, flutterSine;
    double sr = 48000;
    int length = 0, write = 0;
    bool first = true;
    std::vector<std::vector<float>> line;
    juce::SmoothedValue<float> dL, dR, fbS, mxS;
    Move gL, gR, gMod, gDrive, gDuck, gWidth, gPing, gDry, gLow, gHigh;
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

struct Scenario
{
    const char* name;
    int channels;
    double rate;
    int block;
    std::vector<std::pair<const char*, float>> settings;
    int length = 60000;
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
    // Ten seconds of echoes that hardly decay: what the approximations get wrong is fed back
    // hundreds of times.
    {"feedback 95 %, open filters, 10 s",
     2,
     48000.0,
     256,
     {{"feedback", 95},
      {"sync", 0},
      {"timems", 40},
      {"mod", 100},
      {"drive", 20},
      {"lowcut", 20},
      {"highcut", 20000},
      {"width", 80}},
     480000},
    {"feedback 95 %, ping-pong, 10 s",
     2,
     44100.0,
     100,
     {{"feedback", 95},
      {"pingpong", 1},
      {"sync", 0},
      {"timems", 120},
      {"mod", 50},
      {"duck", 30},
      {"offset", -30},
      {"drive", 80}},
     441000},
};

// One side of a side-by-side run: processes a block in place, given the parameter values in use.
using Side = std::function<void(juce::AudioBuffer<float>&, const float*)>;

// Runs `input` through `a` and `b` side by side in blocks of `block` samples. Before each block
// `move(start)` may move parameters and says whether it did; `a` and `b` then get the values of
// `h`'s parameters. `compare` sees every sample of both and whether something has moved yet, and
// ends the run by returning false.
template <typename Move, typename Compare>
void runSideBySide(const juce::AudioBuffer<float>& input, int block, ProcessorHarness& h, Move move,
                   const Side& a, const Side& b, Compare compare)
{
    const int channels = input.getNumChannels();
    bool moved = false;
    for (int start = 0; start < input.getNumSamples(); start += block)
    {
        if (move(start))
            moved = true;
        const int n = juce::jmin(block, input.getNumSamples() - start);
        juce::AudioBuffer<float> first(channels, n), second(channels, n);
        for (int ch = 0; ch < channels; ++ch)
        {
            first.copyFrom(ch, 0, input, ch, start, n);
            second.copyFrom(ch, 0, input, ch, start, n);
        }
        float values[numParameters];
        for (size_t k = 0; k < numParameters; ++k)
            values[k] = h.get(ParameterIds::all[k]);

        a(first, values);
        b(second, values);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                if (!compare(first.getSample(ch, i), second.getSample(ch, i), moved, ch, start + i))
                    return;
    }
}

// The scenario's music side by side; with `automate`, a random parameter moves between some
// blocks after the first 20000 samples.
template <typename Compare>
void runSideBySide(const Scenario& s, bool automate, ProcessorHarness& h, const Side& a, const Side& b,
                   Compare compare)
{
    juce::Random moves(12);
    auto automation = [&](int start)
    {
        if (!(automate && start > 20000 && moves.nextInt(6) == 0)) // automation between blocks
            return false;
        const char* id =
            ParameterIds::all[static_cast<size_t>(moves.nextInt(static_cast<int>(numParameters)))];
        h.processor.parameters.getParameter(id)->setValueNotifyingHost(moves.nextFloat());
        return true;
    };
    runSideBySide(music(s.channels, s.length, 4), s.block, h, automation, a, b, compare);
}

void setUp(ProcessorHarness& h, const Scenario& s)
{
    for (const auto& [id, v] : s.settings)
        h.set(id, v);
    h.prepare(s.rate, s.block);
}

// How far the literal loop lands from itself when only the last bit of tanh and the sines
// changes: the correctly rounded values against the library's float functions and against the
// faithful stand-in (the library alone says nothing where it rounds correctly itself). Each pass
// through the loop filters (float states, transposed direct form II) turns such a difference into
// rounding noise of the filters' own size, and the feedback carries it on: where the low cut is
// low and the feedback high, any two correct implementations of the design differ by this much.
float ownSpread(const Scenario& s, bool automate)
{
    float largest = 0.0f;
    for (auto other : {Functions::library, Functions::faithful})
    {
        ProcessorHarness h(s.channels);
        setUp(h, s);
        LiteralDelay changed(true, other), rounded(true, Functions::rounded);
        changed.prepare(s.rate, h.get("feedback"), h.get("mix"));
        rounded.prepare(s.rate, h.get("feedback"), h.get("mix"));
        runSideBySide(
            s, automate, h, [&](auto& b, const float* v) { changed.process(b, v, 150.0); },
            [&](auto& b, const float* v) { rounded.process(b, v, 150.0); },
            [&](float x, float y, bool, int, int)
            {
                largest = juce::jmax(largest, std::abs(x - y));
                return true;
            });
    }
    return largest;
}

struct Comparison
{
    Functions functions;
    bool modelGlides;
    bool automate;
    float tolerance;       // at least this; more only where the loop's own spread is larger
    bool exactBeforeMoves; // until the first move (without automation: throughout)
};

// Runs the engine and the model side by side on the same music. The engine may be as far from
// the model as the tolerance or twice the loop's own spread, whichever is larger (two chaotic
// maxima of the same size, with room between them).
void compareWithModel(const Scenario& s, const Comparison& c)
{
    SCOPED_TRACE(s.name);
    ProcessorHarness h(s.channels);
    setUp(h, s);
    LiteralDelay model(c.modelGlides, c.functions);
    model.prepare(s.rate, h.get("feedback"), h.get("mix"));

    const float spread = c.exactBeforeMoves && !c.automate ? 0.0f : ownSpread(s, c.automate);
    const float tolerance = juce::jmax(c.tolerance, 2.0f * spread);
    float largest = 0.0f;
    runSideBySide(
        s, c.automate, h, [&](auto& b, const float*) { h.processBlock(b); },
        [&](auto& b, const float* v) { model.process(b, v, 150.0); },
        [&](float e, float m, bool moved, int ch, int sample)
        {
            largest = juce::jmax(largest, std::abs(e - m));
            if (c.exactBeforeMoves && !moved)
                EXPECT_EQ(e, m) << "channel " << ch << " sample " << sample;
            else
                EXPECT_NEAR(e, m, tolerance) << "channel " << ch << " sample " << sample;
            return !::testing::Test::HasFailure();
        });
    std::cout << "  " << s.name << ": largest difference " << largest << ", the loop's own spread " << spread
              << "\n";
}
} // namespace

TEST(ReferenceModel, WithTheEnginesApproximationsTheLoopGivesTheSameSamplesWhileNothingMoves)
{
    // Everything but tanh and the sines is computed exactly as the literal loop does: the runs,
    // the four-at-a-time arithmetic, the read positions, the routing, the ramps, the filters, the
    // envelopes, also over ten seconds at 95 % feedback.
    for (const auto& s : scenarios)
        compareWithModel(s, {Functions::engines, false, false, 0.0f, true});
}

TEST(ReferenceModel, EveryLaneSetGivesTheSameSamplesAsThePortableOne)
{
    // Every scenario, with a parameter moving between some blocks and the high-quality saturation
    // switched on and off: the SSE2 and the AVX2 lanes against the plain C++ ones, bit for bit.
    for (const auto set : {LaneSet::sse2, LaneSet::avx2})
    {
        SCOPED_TRACE(nameOf(set));
        if (!isAvailable(set))
        {
            std::cout << "[ skipped  ] " << nameOf(set) << ": not in this build or on this processor\n";
            continue;
        }
        for (const auto& s : scenarios)
        {
            SCOPED_TRACE(s.name);
            ProcessorHarness wide(s.channels), portable(s.channels);
            setUp(wide, s);
            setUp(portable, s);
            wide.processor.setLaneSet(set);
            portable.processor.setLaneSet(LaneSet::portable);
            ASSERT_EQ(wide.processor.getLaneSet(), set);
            juce::Random moves(12);
            auto automation = [&](int)
            {
                if (moves.nextInt(4) == 0)
                {
                    const char* id = ParameterIds::all[static_cast<size_t>(
                        moves.nextInt(static_cast<int>(ParameterIds::all.size())))];
                    const float value = moves.nextFloat();
                    wide.processor.parameters.getParameter(id)->setValueNotifyingHost(value);
                    portable.processor.parameters.getParameter(id)->setValueNotifyingHost(value);
                }
                if (moves.nextInt(40) == 0)
                {
                    const bool on = !wide.processor.isHighQualitySaturation();
                    wide.processor.setHighQualitySaturation(on);
                    portable.processor.setHighQualitySaturation(on);
                }
                return false;
            };
            runSideBySide(
                music(s.channels, s.length, 4), s.block, portable, automation,
                [&](auto& b, const float*) { wide.processBlock(b); },
                [&](auto& b, const float*) { portable.processBlock(b); },
                [&](float x, float y, bool, int ch, int sample)
                {
                    if (x == y)
                        return true;
                    ADD_FAILURE() << "channel " << ch << " sample " << sample << ": " << x << " against "
                                  << y;
                    return false;
                });
        }
    }
}

TEST(ReferenceModel, EngineStaysWithinOneHundredThousandthOfTheLiteralLoop)
{
    // With std::tanh and std::sin in the model: 1e-5 wherever the loop itself is reproducible to
    // that, otherwise no further than its own spread.
    for (const auto& s : scenarios)
        compareWithModel(s, {Functions::library, true, false, 1e-5f, false});
}

TEST(ReferenceModel, EngineMatchesTheModelWithGlidesUnderAutomation)
{
    // The model computes the glides as polynomials, not as the engine does, so rounding differs
    // once something moves; a wrong curve, length or start shows as errors far above this.
    for (const auto& s : scenarios)
        compareWithModel(s, {Functions::engines, true, true, 2e-5f, true});
}

TEST(ReferenceModel, EngineStaysWithinOneHundredThousandthOfTheLiteralLoopUnderAutomation)
{
    for (const auto& s : scenarios)
        compareWithModel(s, {Functions::library, true, true, 1e-5f, false});
}

TEST(ReferenceModel, TheLoopsOwnSpreadIsSmallInPlainSettingsAndLargeWithOpenFiltersAndHighFeedback)
{
    // The guard of the tolerances above: they are the flat 1e-5 in plain settings, about that at
    // 95 % feedback through the usual filters, and the loop's own spread makes them larger only
    // with the filters wide open.
    auto named = [](const std::string& name) -> const Scenario&
    {
        for (const auto& s : scenarios)
            if (name == s.name)
                return s;
        throw std::logic_error("no scenario " + name);
    };
    EXPECT_LT(ownSpread(named("all stages"), false), 5e-6f);
    EXPECT_LT(ownSpread(named("feedback 95 %, ping-pong, 10 s"), false), 1e-5f);
    EXPECT_GT(ownSpread(named("feedback 95 %, open filters, 10 s"), false), 5e-5f);
}

TEST(ReferenceModel, TheLiteralLoopWithoutGlidesIsNotWhatTheEngineDoesUnderAutomation)
{
    // The guard of the test above: the automation does reach the glides.
    ProcessorHarness h;
    h.set("mod", 0);
    h.prepare(48000.0, 512);
    LiteralDelay model(false);
    model.prepare(48000.0, h.get("feedback"), h.get("mix"));
    float largest = 0.0f;
    runSideBySide(
        music(2, 24576, 4), 512, h,
        [&](int start)
        {
            if (start == 20480)
                h.set("width", 0);
            return start == 20480;
        },
        [&](auto& b, const float*) { h.processBlock(b); },
        [&](auto& b, const float* values) { model.process(b, values, 150.0); },
        [&](float e, float m, bool, int ch, int)
        {
            if (ch == 0)
                largest = juce::jmax(largest, std::abs(e - m));
            return true;
        });
    EXPECT_GT(largest, 1e-3f);
}
