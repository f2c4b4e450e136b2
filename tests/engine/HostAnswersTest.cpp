// What the processor tells a host about itself: fixed answers and the bus rule.
#include "engine/DelayProcessor.h"
#include "settings/DataDirectory.h"

#include <gtest/gtest.h>

using namespace vesk::engine;

// Builds fresh DelayProcessor instances and compares what they report through the JUCE processor
// interface with literal expected values. The tests neither prepare a processor nor run audio, so
// these answers have to hold straight after construction. The only state outside an instance is
// the settings file on disk, which one test writes before constructing and deletes afterwards.
TEST(HostAnswers, NameTailMidiAndPrograms)
{
    DelayProcessor p;
    EXPECT_EQ(p.getName(), "VESK");
    EXPECT_DOUBLE_EQ(p.getTailLengthSeconds(), 10.0);
    EXPECT_FALSE(p.acceptsMidi());
    EXPECT_FALSE(p.producesMidi());
    EXPECT_FALSE(p.isMidiEffect());
    EXPECT_FALSE(p.supportsDoublePrecisionProcessing());

    // The programs are the factory bank, "Default" first and current in a new instance.
    const auto& bank = factoryPresets();
    // Stops the test on a mismatch, because the loop below indexes the bank with the processor's
    // own count.
    ASSERT_EQ(p.getNumPrograms(), static_cast<int>(bank.size()));
    EXPECT_EQ(p.getCurrentProgram(), 0);
    for (int i = 0; i < p.getNumPrograms(); ++i)
        EXPECT_EQ(p.getProgramName(i), bank[static_cast<size_t>(i)].name);
    EXPECT_EQ(p.getProgramName(0), "Default");
    // One step outside the list on either side gives an empty name.
    EXPECT_EQ(p.getProgramName(-1), "");
    EXPECT_EQ(p.getProgramName(p.getNumPrograms()), "");
    // The programs are fixed, so a host's rename is accepted without effect.
    p.changeProgramName(0, "x");
    EXPECT_EQ(p.getProgramName(0), "Default");
}

// The editor comes from the layer above: the deliverables install its factory in every instance.
TEST(HostAnswers, HasAnEditorExactlyWhenAFactoryIsInstalled)
{
    DelayProcessor p;
    EXPECT_FALSE(p.hasEditor());
    EXPECT_EQ(p.createEditor(), nullptr);

    // The factory returns null, so no window is needed: the test only sees which processor was
    // handed over.
    DelayProcessor* askedFor = nullptr;
    p.setEditorFactory(
        [&askedFor](DelayProcessor& owner) -> juce::AudioProcessorEditor*
        {
            askedFor = &owner;
            return nullptr;
        });
    EXPECT_TRUE(p.hasEditor());
    p.createEditor();
    EXPECT_EQ(askedFor, &p);
}

TEST(HostAnswers, ConstructionReadsTheMachineSettingsFile)
{
    // Must come before the constructor, which reads the file. Deleting it straight afterwards
    // keeps these values out of instances built later.
    vesk::settings::getSettingsFile().replaceWithText(R"(<VESKSETTINGS uiScale="1.5" showTooltips="0"/>)");
    DelayProcessor p;
    vesk::settings::getSettingsFile().deleteFile();
    EXPECT_FLOAT_EQ(p.machineSettings.uiScale, 1.5f);
    EXPECT_FALSE(p.machineSettings.showTooltips);
}

TEST(HostAnswers, StartsWithStereoBusesNamedInputAndOutput)
{
    DelayProcessor p;
    ASSERT_EQ(p.getBusCount(true), 1);
    ASSERT_EQ(p.getBusCount(false), 1);
    EXPECT_EQ(p.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(p.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ(p.getMainBusNumOutputChannels(), 2);
    EXPECT_TRUE(p.getBus(true, 0)->isEnabledByDefault());
}

TEST(HostAnswers, AcceptsMonoOrStereoWithMatchingInputOnly)
{
    using Set = juce::AudioChannelSet;
    // Matching is necessary but not sufficient: quadraphonic to quadraphonic is refused too, as is
    // stereo output with the input disabled.
    const struct
    {
        Set in, out;
        bool supported;
    } cases[] = {
        {Set::mono(), Set::mono(), true},
        {Set::stereo(), Set::stereo(), true},
        {Set::mono(), Set::stereo(), false},
        {Set::stereo(), Set::mono(), false},
        {Set::create5point1(), Set::create5point1(), false},
        {Set::quadraphonic(), Set::quadraphonic(), false},
        {Set::disabled(), Set::stereo(), false},
    };

    DelayProcessor p;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        // Only asks and applies nothing, so one processor serves all the rows.
        EXPECT_EQ(p.checkBusesLayoutSupported(layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}
