// The plug-in state a host stores in its projects: the binary XML block, and a reader that never
// lets a foreign or damaged block change anything.
#include "ParameterSettings.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

using namespace vesk::engine;
using vesk::tools::setPlainValue;

namespace
{
float plain(DelayProcessor& p, const char* id)
{
    return p.parameters.getRawParameterValue(id)->load();
}

juce::MemoryBlock stateOf(DelayProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    return block;
}

juce::MemoryBlock binaryXml(const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto xml = juce::parseXML(xmlText);
    juce::AudioProcessor::copyXmlToBinary(*xml, block);
    return block;
}

const std::pair<const char*, float> changedValues[] = {
    {"sync", 0}, {"time", 9},     {"timems", 733.5f}, {"offset", -12.5f}, {"feedback", 81},
    {"mix", 55}, {"pingpong", 1}, {"lowcut", 310},    {"highcut", 4200},  {"drive", 33},
    {"mod", 12}, {"duck", 70},    {"width", 40}};

void expectDefaults(DelayProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(param);
        EXPECT_FLOAT_EQ(ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
    }
}
} // namespace

TEST(PluginState, RoundTripsAllThirteenValuesIntoANewInstance)
{
    DelayProcessor a;
    for (const auto& [id, v] : changedValues)
        setPlainValue(a.parameters, id, v);

    const auto block = stateOf(a);
    DelayProcessor b;
    b.setStateInformation(block.getData(), static_cast<int>(block.getSize()));

    for (const auto& [id, v] : changedValues)
        EXPECT_FLOAT_EQ(plain(b, id), plain(a, id)) << id;
}

TEST(PluginState, IsBinaryXmlWithOneParamChildPerParameter)
{
    DelayProcessor p;
    setPlainValue(p.parameters, "feedback", 81);
    const auto block = stateOf(p);
    const auto* bytes = static_cast<const unsigned char*>(block.getData());

    ASSERT_GT(block.getSize(), 8u);
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[1], 0x43);
    EXPECT_EQ(bytes[2], 0x32);
    EXPECT_EQ(bytes[3], 0x21);
    const auto length = juce::ByteOrder::littleEndianInt(bytes + 4);
    ASSERT_EQ(block.getSize(), 8u + length + 1u);
    EXPECT_EQ(bytes[8 + length], 0);

    const juce::String text(juce::CharPointer_UTF8(reinterpret_cast<const char*>(bytes + 8)), length);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VESK>")) << text;
    EXPECT_FALSE(text.containsChar('\n'));

    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumChildElements(), 13);
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ(child->getTagName(), "PARAM");
        EXPECT_EQ(child->getNumAttributes(), 2);
        EXPECT_TRUE(child->hasAttribute("id"));
    }
    EXPECT_EQ(xml->getChildByAttribute("id", "feedback")->getDoubleAttribute("value"), 81.0);
}

TEST(PluginState, RootTagMatchesWithoutRegardToCase)
{
    DelayProcessor p;
    const auto block = binaryXml(R"(<vesk><PARAM id="mix" value="77"/></vesk>)");
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_FLOAT_EQ(plain(p, "mix"), 77.0f);
}

TEST(PluginState, PartialStateChangesOnlyWhatItListsMatchedById)
{
    DelayProcessor p;
    setPlainValue(p.parameters, "drive", 20);
    const auto block = binaryXml(R"(<VESK><PARAM id="width" value="25"/><PARAM id="feedback" value="90"/>)"
                                 R"(<PARAM id="mod"/></VESK>)");
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));

    EXPECT_FLOAT_EQ(plain(p, "width"), 25.0f);
    EXPECT_FLOAT_EQ(plain(p, "feedback"), 90.0f);
    EXPECT_FLOAT_EQ(plain(p, "mod"), 0.0f) << "a child without value takes the default";
    EXPECT_FLOAT_EQ(plain(p, "drive"), 20.0f) << "unlisted parameters keep their value";
    EXPECT_FLOAT_EQ(plain(p, "mix"), 30.0f);
}

TEST(PluginState, ForeignOrDamagedBlocksChangeNothing)
{
    auto good = binaryXml(R"(<VESK><PARAM id="mix" value="77"/></VESK>)");

    auto wrongMagic = good;
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    auto zeroLength = good;
    static_cast<juce::uint32*>(zeroLength.getData())[1] = 0;
    const juce::MemoryBlock shortBlock(good.getData(), 8);
    const auto otherRoot = binaryXml(R"(<OTHER><PARAM id="mix" value="77"/></OTHER>)");
    const juce::String text = "<VESK><PARAM id=\"mix\" value=\"77\"";
    juce::MemoryBlock brokenXml;
    brokenXml.append("VC2!", 4);
    const auto len = juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(text.getNumBytesAsUTF8()));
    brokenXml.append(&len, 4);
    brokenXml.append(text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    juce::MemoryBlock noise(512);
    juce::Random random(7);
    random.fillBitsRandomly(noise.getData(), noise.getSize());

    const std::pair<const char*, const juce::MemoryBlock*> cases[] = {
        {"wrong magic", &wrongMagic}, {"zero length", &zeroLength}, {"header only", &shortBlock},
        {"other root", &otherRoot},   {"broken XML", &brokenXml},   {"noise", &noise}};

    for (const auto& [what, block] : cases)
    {
        DelayProcessor p;
        p.setStateInformation(block->getData(), static_cast<int>(block->getSize()));
        SCOPED_TRACE(what);
        expectDefaults(p);
    }

    DelayProcessor p;
    p.setStateInformation(nullptr, 0);
    expectDefaults(p);
}
