// Values in the parameters' own units, held as a host or a state gave them: the framework keeps
// a normalised value and converts back, which would move them by a few float steps.
#include "ParameterSettings.h"
#include "ProcessorHarness.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesk::engine;
using vesk::test::stateOf;
using vesk::tools::setPlainValue;

namespace
{
size_t indexOf(const char* id)
{
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        if (juce::String(ParameterIds::all[i]) == id)
            return i;
    return ParameterIds::all.size();
}

float live(DelayProcessor& p, const char* id)
{
    return p.parameters.getRawParameterValue(id)->load();
}

// As a host that speaks plain units sets a value: through the framework, then held.
void sendPlain(DelayProcessor& p, const char* id, float value)
{
    setPlainValue(p.parameters, id, value);
    p.plainValues.hold(indexOf(id), value);
}

float savedValue(const juce::MemoryBlock& block, const char* id)
{
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    const auto* child = xml != nullptr ? xml->getChildByAttribute("id", id) : nullptr;
    return child != nullptr ? static_cast<float>(child->getDoubleAttribute("value")) : -1.0e9f;
}

// Values whose trip through the normalised range comes back a few steps off, and the ends.
const std::pair<const char*, float> sent[] = {
    {ParameterIds::timems, 300.0f},   {ParameterIds::timems, 50.0f},     {ParameterIds::timems, 333.0f},
    {ParameterIds::timems, 1.0f},     {ParameterIds::timems, 2000.0f},   {ParameterIds::lowcut, 120.0f},
    {ParameterIds::lowcut, 333.0f},   {ParameterIds::lowcut, 20.0f},     {ParameterIds::lowcut, 2000.0f},
    {ParameterIds::mix, 30.0f},       {ParameterIds::mix, 100.0f},       {ParameterIds::highcut, 7000.0f},
    {ParameterIds::highcut, 1000.0f}, {ParameterIds::highcut, 20000.0f}, {ParameterIds::offset, -50.0f},
    {ParameterIds::offset, 12.3f},    {ParameterIds::time, 11.0f},       {ParameterIds::pingpong, 1.0f}};
} // namespace

TEST(PlainValues, AFreshInstanceHoldsAndSavesTheDefaultsExactly)
{
    DelayProcessor p;
    const auto block = stateOf(p);
    for (size_t i = 0; i < parameterTable().size(); ++i)
    {
        const auto& row = parameterTable()[i];
        EXPECT_EQ(p.plainValues.get(i), row.defaultValue) << row.id;
        EXPECT_EQ(savedValue(block, row.id), row.defaultValue) << row.id;
    }
    // What the framework's conversion makes of 300 ms, and the audio still uses.
    EXPECT_NE(live(p, ParameterIds::timems), 300.0f);
    EXPECT_NEAR(live(p, ParameterIds::timems), 300.0f, 1.0e-4f);
}

TEST(PlainValues, ValuesSentInTheirUnitsAreHeldSavedAndLoadedToTheFloat)
{
    for (const auto& [id, value] : sent)
    {
        SCOPED_TRACE(juce::String(id) + " " + juce::String(value));
        DelayProcessor sender;
        sendPlain(sender, id, value);
        EXPECT_EQ(sender.plainValues.get(indexOf(id)), value);
        const auto block = stateOf(sender);
        EXPECT_EQ(savedValue(block, id), value);

        // Loaded, the same float again; the live value away from a default is the sender's (a
        // default stays as a new instance has it, below).
        DelayProcessor loaded;
        loaded.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        EXPECT_EQ(loaded.plainValues.get(indexOf(id)), value);
        if (value != parameterTable()[indexOf(id)].defaultValue)
        {
            EXPECT_EQ(live(loaded, id), live(sender, id));
        }
        EXPECT_EQ(savedValue(stateOf(loaded), id), value);
    }
}

TEST(PlainValues, AnyOtherChangeOfTheParameterMakesTheLiveValueCountAgain)
{
    DelayProcessor p;
    const auto at = indexOf(ParameterIds::timems);
    sendPlain(p, ParameterIds::timems, 333.0f);

    // A knob or a host that sends normalised values.
    auto* parameter = p.parameters.getParameter(ParameterIds::timems);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(500.0f));
    EXPECT_EQ(p.plainValues.get(at), live(p, ParameterIds::timems));
    EXPECT_EQ(savedValue(stateOf(p), ParameterIds::timems), live(p, ParameterIds::timems));
}

TEST(PlainValues, AStateOfWhatAnInstanceHoldsChangesNone)
{
    // Loading the defaults into a new instance: every parameter as it was, normalised and live.
    const DelayProcessor reference;
    DelayProcessor p;
    const auto block = stateOf(p);
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    for (int i = 0; i < p.getParameters().size(); ++i)
        EXPECT_EQ(p.getParameters()[i]->getValue(), reference.getParameters()[i]->getValue()) << i;
    for (const auto& row : parameterTable())
        EXPECT_EQ(live(p, row.id), reference.parameters.getRawParameterValue(row.id)->load()) << row.id;
}

TEST(PlainValues, KeepsOnlyValuesTheParameterCanHold)
{
    const struct
    {
        const char* id;
        float value, held;
    } cases[] = {{ParameterIds::feedback, 150.0f, 100.0f},
                 {ParameterIds::lowcut, 5.0f, 20.0f},
                 {ParameterIds::time, 6.4f, 6.0f},
                 {ParameterIds::pingpong, 0.7f, 1.0f}};
    for (const auto& c : cases)
    {
        DelayProcessor p;
        sendPlain(p, c.id, c.value);
        EXPECT_EQ(p.plainValues.get(indexOf(c.id)), c.held) << c.id;
    }

    // A value that is not a number is not kept: the one before stays.
    DelayProcessor p;
    const auto at = indexOf(ParameterIds::mix);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        p.plainValues.hold(at, bad);
    EXPECT_EQ(p.plainValues.get(at), 30.0f);
}
