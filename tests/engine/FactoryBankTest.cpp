// The factory bank: complete and valid presets, and each one a sound of its own that stays
// within bounds on real material.
#include "ExamplePhrase.h"
#include "ProcessorHarness.h"
#include "engine/FactoryPresets.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace vesk::engine;
using namespace vesk::test;

TEST(FactoryBank, EveryPresetSetsEverySoundParameterOnceWithinItsRangeUnderAUniqueShortName)
{
    const auto& bank = factoryPresets();
    EXPECT_GE(bank.size(), 24u);
    std::set<juce::String> names, categories;
    for (const auto& preset : bank)
    {
        SCOPED_TRACE(preset.name);
        EXPECT_TRUE(names.insert(preset.name).second) << "names must be unique";
        EXPECT_LE(juce::String(preset.name).length(), 16);
        EXPECT_TRUE(juce::String(preset.category).isNotEmpty());
        categories.insert(preset.category);
        // Counting per table row catches a parameter that is missing or set twice, and one set
        // although its row is kept out of presets.
        for (const auto& row : parameterTable())
        {
            int count = 0;
            for (const auto& [id, value] : preset.settings)
                if (juce::String(id) == row.id)
                {
                    ++count;
                    EXPECT_GE(value, row.start) << row.id;
                    EXPECT_LE(value, row.end) << row.id;
                    // Switches and choices have no values in between, so theirs must be whole
                    // numbers.
                    const bool stepped = row.kind != ParameterSpec::Kind::continuous;
                    EXPECT_TRUE(!stepped || value == std::round(value)) << row.id;
                }
            EXPECT_EQ(count, row.inPresets ? 1 : 0) << row.id;
        }
        // The other direction: an id that matches no row, such as a misspelt one, is never counted
        // by the loop above.
        for (const auto& [id, value] : preset.settings)
            EXPECT_TRUE(std::any_of(parameterTable().begin(), parameterTable().end(),
                                    [&](const ParameterSpec& row) { return juce::String(row.id) == id; }))
                << id;
    }
    EXPECT_GE(categories.size(), 8u);

    // "Default" comes first and holds the parameters' defaults; findFactoryPreset knows every name.
    EXPECT_STREQ(bank.front().name, "Default");
    EXPECT_FALSE(SoundValues::differ(bank.front().values(), SoundValues::defaults()));
    EXPECT_TRUE(bank.front().preset().isDefault());
    // The result is the index into the bank, and this relies on the unique names checked above. An
    // unknown name gives -1.
    for (size_t i = 0; i < bank.size(); ++i)
        EXPECT_EQ(findFactoryPreset(bank[i].name), static_cast<int>(i));
    EXPECT_EQ(findFactoryPreset("No such preset"), -1);
}

namespace
{
// The largest absolute sample of all channels from `from` up to but not including `to`.
float peakOf(const juce::AudioBuffer<float>& b, int from, int to)
{
    float peak = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        peak = std::max(peak, b.getMagnitude(ch, from, to - from));
    return peak;
}

// The example phrase at a peak of -6 dBFS, followed by silence to `seconds`.
juce::AudioBuffer<float> phraseThenSilence(double rate, double seconds)
{
    const auto phrase = vesk::tools::examplePhrase(rate);
    juce::AudioBuffer<float> input(2, static_cast<int>(seconds * rate));
    // The buffer's constructor does not zero its samples, and addFrom adds to what is there.
    input.clear();
    // The phrase must not be silent, or this divides by zero. It must also fit into `seconds`.
    const float gain = 0.5f / peakOf(phrase, 0, phrase.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        input.addFrom(ch, 0, phrase, ch, 0, phrase.getNumSamples(), gain);
    return input;
}
} // namespace

TEST(FactoryBank, EveryPresetRendersThePhraseFinitelyBelowFullScaleWithATailThatNeverGrowsAndASoundOfItsOwn)
{
    constexpr double rate = 48000.0;
    const auto input = phraseThenSilence(rate, 36.0);
    const int phraseEnd = static_cast<int>(6.0 * rate), second = static_cast<int>(rate);
    ASSERT_NEAR(peakOf(input, 0, input.getNumSamples()), 0.5f, 1e-6f);

    const auto& bank = factoryPresets();
    std::vector<juce::AudioBuffer<float>> wets;
    for (const auto& preset : bank)
    {
        SCOPED_TRACE(preset.name);
        // A new processor for each preset, so no echoes of the previous one leak into this render.
        ProcessorHarness harness;
        harness.setTempo(120.0);
        harness.processor.loadPreset(preset.preset());
        harness.prepare(rate, 512);
        auto output = harness.run(input);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_TRUE(std::isfinite(output.getSample(ch, i))) << "sample " << i;
        EXPECT_LT(peakOf(output, 0, output.getNumSamples()), 1.0f);

        // 30 s of feedback after the phrase: each later 5 s is no louder than the 5 s before it.
        float previous = peakOf(output, phraseEnd, phraseEnd + 5 * second);
        // The phrase counts as over at 6 s. The first window, 6 to 11 s, is the reference; five
        // more follow, starting at 11, 16, 21, 26 and 31 s, and the last ends with the 36 s
        // buffer.
        for (int start = phraseEnd + 5 * second; start + 5 * second <= phraseEnd + 30 * second;
             start += 5 * second)
        {
            const float now = peakOf(output, start, start + 5 * second);
            // The 1% allows for small swings in a steady tail, and the constant lets windows that
            // have died away to almost nothing pass.
            EXPECT_LE(now, previous * 1.01f + 1e-6f) << "from " << start / second << " s";
            previous = now;
        }

        // Subtracting the input takes the dry phrase out, so that what all presets share does not
        // hide how their echoes differ.
        for (int ch = 0; ch < 2; ++ch)
            output.addFrom(ch, 0, input, ch, 0, input.getNumSamples(), -1.0f);
        // Keeps the first 10 s, the phrase and 4 s of tail, where the echoes are loudest, and
        // holds far less memory per preset than the full 36 s.
        output.setSize(2, phraseEnd + 4 * second, true);
        // Stored in bank order, so an index into `wets` also names its preset below.
        wets.push_back(std::move(output));
    }

    // No two sound alike: the echoes of any two differ by at least a quarter of their level.
    for (size_t a = 0; a < wets.size(); ++a)
        for (size_t b = a + 1; b < wets.size(); ++b)
        {
            // The energy is the mean of the two, so the order of a pair does not matter. Identical
            // echoes give 0 and unrelated ones of equal level about 1.41. The same echoes merely
            // 1.25 times as loud give 0.22 and fail, so a small change of level does not make a
            // new sound.
            double difference = 0.0, energy = 0.0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < wets[a].getNumSamples(); ++i)
                {
                    const double x = wets[a].getSample(ch, i), y = wets[b].getSample(ch, i);
                    difference += (x - y) * (x - y);
                    energy += 0.5 * (x * x + y * y);
                }
            // Two silent renders give 0/0, which is not a number and fails the comparison as well.
            EXPECT_GT(std::sqrt(difference / energy), 0.25) << bank[a].name << " and " << bank[b].name;
        }
}
