// The plug-in state a host stores in its projects: the binary XML block, and a reader that never
// lets a foreign or damaged block change anything.
#include "ParameterSettings.h"
#include "ProcessorHarness.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace vesk::engine;
using vesk::test::plainValueOf;
using vesk::test::stateOf;
using vesk::tools::setPlainValue;

namespace
{
// Runs the text through the framework's own writer, so header, stored length and closing zero byte
// are as a host would hand them back. The parsed document is dereferenced without a check, so the
// text must be well-formed XML; text that is meant to fail the parser has to be put into a block
// by hand, as rawBlock does further down.
juce::MemoryBlock binaryXml(const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto xml = juce::parseXML(xmlText);
    juce::AudioProcessor::copyXmlToBinary(*xml, block);
    return block;
}

// Plain values, in each parameter's own unit and not normalised to 0..1. Several tests share the
// table: the round trip, the older state, which takes every row but dry, and the one that loads
// "nan" everywhere. An id listed here has to exist in the plug-in, and a value has to lie in its
// range, or the tests that compare with the number itself fail.
const std::pair<const char*, float> changedValues[] = {
    {"sync", 0}, {"time", 9},     {"timems", 733.5f}, {"offset", -12.5f}, {"feedback", 81},
    {"mix", 55}, {"pingpong", 1}, {"lowcut", 310},    {"highcut", 4200},  {"drive", 33},
    {"mod", 12}, {"duck", 70},    {"width", 40},      {"dry", 0}};

// Compares normalised values on both sides, so it needs no table of plain defaults and covers each
// parameter the processor has. The cast result is used directly, which requires every parameter to
// be a RangedAudioParameter.
void expectDefaults(DelayProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(param);
        EXPECT_FLOAT_EQ(ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
    }
}
} // namespace

TEST(PluginState, RoundTripsEveryValueIntoANewInstance)
{
    DelayProcessor a;
    for (const auto& [id, v] : changedValues)
        setPlainValue(a.parameters, id, v);

    const auto block = stateOf(a);
    DelayProcessor b;
    b.setStateInformation(block.getData(), static_cast<int>(block.getSize()));

    // The second instance is compared with the first and not with the table, so what setting a
    // value may do to it, such as rounding, counts the same on both sides and only a loss on the
    // way through the block shows.
    for (const auto& [id, v] : changedValues)
        EXPECT_FLOAT_EQ(plainValueOf(b, id), plainValueOf(a, id)) << id;
}

TEST(PluginState, IsBinaryXmlWithOneParamChildPerParameter)
{
    DelayProcessor p;
    setPlainValue(p.parameters, "feedback", 81);
    const auto block = stateOf(p);
    const auto* bytes = static_cast<const unsigned char*>(block.getData());

    // An assertion and not an expectation, because the lines below read the header bytes and would
    // run past the end of a shorter block.
    ASSERT_GT(block.getSize(), 8u);
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[1], 0x43);
    EXPECT_EQ(bytes[2], 0x32);
    EXPECT_EQ(bytes[3], 0x21);
    // Ties the constant the reader checks to the bytes found above: 56 43 32 21 read as a
    // little-endian integer is 0x21324356.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), vesk::Identity::stateMagic)
        << "the reader's marker is the writer's";
    const auto length = juce::ByteOrder::littleEndianInt(bytes + 4);
    // The layout is a 4-byte marker, a 4-byte little-endian length, the text and one zero byte.
    // The stored length leaves the zero byte out: a text of 41 bytes makes a block of 8 + 41 + 1 =
    // 50.
    ASSERT_EQ(block.getSize(), 8u + length + 1u);
    EXPECT_EQ(bytes[8 + length], 0);

    const juce::String text(juce::CharPointer_UTF8(reinterpret_cast<const char*>(bytes + 8)), length);
    // The text is pinned to a single line, with one space between the declaration and the root and
    // no attributes on the root. A change of the writer's formatting fails here even if the XML
    // still means the same.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VESK>")) << text;
    EXPECT_FALSE(text.containsChar('\n'));

    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumChildElements(), static_cast<int>(numParameters));
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ(child->getTagName(), "PARAM");
        EXPECT_EQ(child->getNumAttributes(), 2);
        EXPECT_TRUE(child->hasAttribute("id"));
    }
    // The number stored is the plain one, 81, and not its normalised equivalent, so a saved
    // project stays tied to the parameter's unit.
    EXPECT_EQ(xml->getChildByAttribute("id", "feedback")->getDoubleAttribute("value"), 81.0);
}

TEST(PluginState, RootTagMatchesWithoutRegardToCase)
{
    DelayProcessor p;
    // Only the root is in lower case here. The leniency ends there: a child written as param in
    // lower case is ignored, as the table of odd states below shows.
    const auto block = binaryXml(R"(<vesk><PARAM id="mix" value="77"/></vesk>)");
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_FLOAT_EQ(plainValueOf(p, "mix"), 77.0f);
}

TEST(PluginState, PartialStateChangesOnlyWhatItListsMatchedById)
{
    DelayProcessor p;
    // Moves drive away from where a new instance has it, so that keeping the value can be told
    // from resetting it to the default.
    setPlainValue(p.parameters, "drive", 20);
    const auto block = binaryXml(R"(<VESK><PARAM id="width" value="25"/><PARAM id="feedback" value="90"/>)"
                                 R"(<PARAM id="mod"/></VESK>)");
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));

    EXPECT_FLOAT_EQ(plainValueOf(p, "width"), 25.0f);
    EXPECT_FLOAT_EQ(plainValueOf(p, "feedback"), 90.0f);
    EXPECT_FLOAT_EQ(plainValueOf(p, "mod"), 0.0f) << "a child without value takes the default";
    EXPECT_FLOAT_EQ(plainValueOf(p, "drive"), 20.0f) << "unlisted parameters keep their value";
    EXPECT_FLOAT_EQ(plainValueOf(p, "mix"), 30.0f);
}

// Dry is the exception to the rule that an unlisted parameter keeps its value: when the state does
// not name it, loading sets it to 1. Without that, an old project loaded into an instance with dry
// switched off would lose its dry signal.
TEST(PluginState, AStateFromBeforeTheDrySwitchLoadsWithTheDrySignalOn)
{
    // Such a state names the first thirteen parameters; VESK then always added the dry signal.
    juce::String older = "<VESK>";
    for (const auto& [id, v] : changedValues)
        if (juce::String(id) != ParameterIds::dry)
            older << "<PARAM id=\"" << id << "\" value=\"" << v << "\"/>";
    older << "</VESK>";

    // Starting with dry off is the case that proves loading sets it; starting with it on shows
    // that the same block does not switch it off.
    for (const bool dryBefore : {true, false})
    {
        DelayProcessor p;
        setPlainValue(p.parameters, ParameterIds::dry, dryBefore ? 1.0f : 0.0f);
        const auto block = binaryXml(older);
        p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        EXPECT_EQ(plainValueOf(p, ParameterIds::dry), 1.0f) << "dry was " << dryBefore;
        EXPECT_FLOAT_EQ(plainValueOf(p, "feedback"), 81.0f);
    }

    DelayProcessor p;
    const auto block = binaryXml(R"(<VESK><PARAM id="mix" value="100"/><PARAM id="dry" value="0"/></VESK>)");
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_EQ(plainValueOf(p, ParameterIds::dry), 0.0f) << "a state that names it says what it is";
}

TEST(PluginState, ForeignOrDamagedBlocksChangeNothing)
{
    auto good = binaryXml(R"(<VESK><PARAM id="mix" value="77"/></VESK>)");

    // The first two variants are copies of a block that would load and set mix to 77, each with
    // one thing changed, so a refusal can be put down to that one thing.
    auto wrongMagic = good;
    static_cast<char*>(wrongMagic.getData())[0] = 'X';
    auto zeroLength = good;
    // As 32-bit words the header is marker and length, so index 1 is the length. Zero reads the
    // same in either byte order and needs no swap.
    static_cast<juce::uint32*>(zeroLength.getData())[1] = 0;
    // Marker and length alone. The length still announces the text, but not a byte of it follows,
    // so a reader that relied on the length alone would run past the block.
    const juce::MemoryBlock shortBlock(good.getData(), 8);
    const auto otherRoot = binaryXml(R"(<OTHER><PARAM id="mix" value="77"/></OTHER>)");
    // Ends inside the PARAM tag, so the header built around it is correct and the refusal has to
    // come from the parser. binaryXml cannot make this block, as it needs text that parses.
    const juce::String text = "<VESK><PARAM id=\"mix\" value=\"77\"";
    juce::MemoryBlock brokenXml;
    brokenXml.append("VC2!", 4);
    const auto len = juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(text.getNumBytesAsUTF8()));
    brokenXml.append(&len, 4);
    // The extra byte is the string's terminating zero, which the format wants after the text and
    // the stored length does not count.
    brokenXml.append(text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    juce::MemoryBlock noise(512);
    // A fixed seed gives the same 512 bytes in every run, so a failure can be repeated.
    juce::Random random(7);
    random.fillBitsRandomly(noise.getData(), noise.getSize());

    const std::pair<const char*, const juce::MemoryBlock*> cases[] = {
        {"wrong magic", &wrongMagic}, {"zero length", &zeroLength}, {"header only", &shortBlock},
        {"other root", &otherRoot},   {"broken XML", &brokenXml},   {"noise", &noise}};

    for (const auto& [what, block] : cases)
    {
        // A new instance for each case: it starts at the defaults, which is what expectDefaults
        // compares with, and a change made by one block cannot show up under the name of the next.
        DelayProcessor p;
        p.setStateInformation(block->getData(), static_cast<int>(block->getSize()));
        SCOPED_TRACE(what);
        expectDefaults(p);
    }

    DelayProcessor p;
    // No data at all: the reader has to look at the size before it touches the pointer.
    p.setStateInformation(nullptr, 0);
    expectDefaults(p);
}

namespace
{
// The stored length is a parameter of its own, so the header can announce something other than
// what follows. The text comes as std::string and is appended by size, which lets zero bytes and
// invalid UTF-8 through unchanged; a juce::String or an XML writer would not keep them. The length
// is stored little-endian on every platform, and the last append adds the closing zero byte.
juce::MemoryBlock rawBlock(const std::string& text, juce::uint32 storedLength)
{
    juce::MemoryBlock block;
    block.append("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian(storedLength);
    block.append(&length, 4);
    block.append(text.data(), text.size());
    block.append("", 1);
    return block;
}

// The usual case: the header states the text's real size in bytes, so what the reader does depends
// on the text alone.
juce::MemoryBlock rawBlock(const std::string& text)
{
    return rawBlock(text, static_cast<juce::uint32>(text.size()));
}
} // namespace

TEST(PluginState, TextThatIsNotValidUtf8OrTooLongChangesNothing)
{
    const std::string good = R"(<VESK><PARAM id="mix" value="77"/></VESK>)";
    // Several of these would load 77 if the bytes were decoded loosely. C0 AF, for one, gives 0x2F
    // in a decoder that accepts overlong forms, which is '/', and the PARAM tag would then close
    // properly. ED A0 80 works out as U+D800, a surrogate, which UTF-8 does not allow. The last
    // two are about size: 65 * 1024 is 66,560, above the limit of 65,536, and the 100 KB text is
    // well-formed with a truthful header, so its size is the reason it is refused.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"0xff in a value", rawBlock("<VESK><PARAM id=\"mix\" value=\"7\xff\"/></VESK>")},
        {"a lone lead byte at the end", rawBlock(good + "\xc3")},
        {"a lead byte cut off in a quote", rawBlock("<VESK><PARAM id=\"mix\" value=\"\xe2")},
        {"an overlong '/'", rawBlock("<VESK><PARAM id=\"mix\" value=\"77\"\xc0\xaf></VESK>")},
        {"a surrogate", rawBlock("<VESK><PARAM id=\"mix\" value=\"77\xed\xa0\x80\"/></VESK>")},
        {"a stray continuation byte", rawBlock("<VESK><PARAM id=\"mix\" value=\"77\"/>\x80</VESK>")},
        {"a zero byte inside", rawBlock(std::string("<VESK><PARAM id=\"mix\" value=\"77\"/>\0</VESK>", 46))},
        {"a stored length above 64 KB", rawBlock(good, 65 * 1024)},
        {"a block of 100 KB",
         rawBlock("<VESK>" + std::string(100 * 1024, ' ') + "<PARAM id=\"mix\" value=\"77\"/></VESK>")},
    };
    for (const auto& [what, block] : cases)
    {
        DelayProcessor p;
        p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        // 30 is the default of mix in a new instance, so any other number means that part of the
        // block got through.
        EXPECT_FLOAT_EQ(plainValueOf(p, "mix"), 30.0f) << what;
    }

    DelayProcessor p;
    // The two-byte character sits in an XML comment, where it cannot affect a value. It shows that
    // the check refuses invalid sequences and not every byte above 0x7F.
    const auto accepted = rawBlock("<VESK><PARAM id=\"mix\" value=\"77\"/><!-- caf\xc3\xa9 --></VESK>");
    p.setStateInformation(accepted.getData(), static_cast<int>(accepted.getSize()));
    EXPECT_FLOAT_EQ(plainValueOf(p, "mix"), 77.0f) << "valid UTF-8 beyond ASCII is fine";
}

// The choice is not a parameter, so it has no PARAM child and travels in an element beside them.
// Leaving the element out when the choice is off keeps such a block identical to one that holds
// parameters alone, which the comparison with the framework's block in the next test relies on.
TEST(PluginState, TheHighQualitySaturationTravelsInAnOptionsElementOnlyWhenItIsOn)
{
    DelayProcessor on;
    on.setHighQualitySaturation(true);
    setPlainValue(on.parameters, "mix", 55);
    const auto block = stateOf(on);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    // One child more than there are parameters, the extra one being OPTIONS. The test stops here
    // if the count is off, since the checks after it look into that element.
    ASSERT_EQ(xml->getNumChildElements(), static_cast<int>(ParameterIds::all.size()) + 1);
    const auto* options = xml->getChildByName("OPTIONS");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getNumAttributes(), 1);
    EXPECT_EQ(options->getStringAttribute("highQualitySaturation"), "1");

    DelayProcessor loaded;
    loaded.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_TRUE(loaded.isHighQualitySaturation());
    EXPECT_FLOAT_EQ(plainValueOf(loaded, "mix"), 55.0f);
    // A state without the element (every state before there were options) turns it off again.
    DelayProcessor off;
    // The same instance is loaded a second time, now with the choice on, so a missing element has
    // to act as "off" and not as "leave it alone", unlike a parameter that is not listed.
    const auto plainBlock = stateOf(off);
    loaded.setStateInformation(plainBlock.getData(), static_cast<int>(plainBlock.getSize()));
    EXPECT_FALSE(loaded.isHighQualitySaturation());

    const struct
    {
        const char* what;
        const char* text;
        bool on;
    } cases[] = {
        {"on", R"(<VESK><OPTIONS highQualitySaturation="1"/></VESK>)", true},
        {"off", R"(<VESK><OPTIONS highQualitySaturation="0"/></VESK>)", false},
        {"the first of two",
         R"(<VESK><OPTIONS highQualitySaturation="1"/><OPTIONS highQualitySaturation="0"/></VESK>)", true},
        {"not a number", R"(<VESK><OPTIONS highQualitySaturation="yes"/></VESK>)", false},
        {"no attribute", R"(<VESK><OPTIONS/></VESK>)", false},
        {"a lower-case element", R"(<VESK><options highQualitySaturation="1"/></VESK>)", false},
        {"after the parameters, among others",
         R"(<VESK><PARAM id="mix" value="5"/><X/><OPTIONS highQualitySaturation="1"/></VESK>)", true},
    };
    for (const auto& c : cases)
    {
        DelayProcessor p;
        // Starts from the opposite of what is expected, so the result has to come from loading the
        // block. For "no attribute", the choice is on before and has to be off after.
        p.setHighQualitySaturation(!c.on);
        const auto b = rawBlock(c.text);
        p.setStateInformation(b.getData(), static_cast<int>(b.getSize()));
        EXPECT_EQ(p.isHighQualitySaturation(), c.on) << c.what;
    }

    // A damaged block changes nothing, the choice included.
    DelayProcessor kept;
    kept.setHighQualitySaturation(true);
    // The closing root tag is missing, so the text is not well-formed. The OPTIONS element in it
    // is complete and says 0, and still must not be applied: the whole block is judged before
    // anything in it takes effect.
    const auto damaged = rawBlock(R"(<VESK><OPTIONS highQualitySaturation="0"/>)");
    kept.setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
    EXPECT_TRUE(kept.isHighQualitySaturation());
}

TEST(PluginState, TheStateWrittenIsAlwaysCleanWhateverWasLoaded)
{
    // A clean instance writes the framework's block, with the defaults as the table gives them
    // (the framework itself would write 299.9999694824219 for 300 ms).
    DelayProcessor fresh;
    auto tree = fresh.parameters.copyState();
    // A ValueTree is a handle to shared data, so setting a property on the copied child changes
    // the tree itself, which is then written out below.
    for (auto child : tree)
        for (const auto& row : parameterTable())
            if (child.getProperty("id").toString() == row.id)
                child.setProperty("value", row.defaultValue, nullptr);
    juce::MemoryBlock frameworks;
    juce::AudioProcessor::copyXmlToBinary(*tree.createXml(), frameworks);
    // Compares byte for byte, so the order of the children, the number format and the header all
    // have to match.
    EXPECT_EQ(stateOf(fresh), frameworks) << "a clean instance writes the defaults in the framework's form";

    DelayProcessor p;
    // By the rules the next test pins down, mix takes 55, since X is not a PARAM, feedback takes
    // 81, the first of its two, and the lower-case param is ignored. The attribute on the root,
    // the unknown id and the element inside width are there to show that none of them is carried
    // into the next save.
    const auto damaged =
        binaryXml(R"(<vesk extra="1"><PARAM id="timems" value="1"/><X id="mix" value="8"/>)"
                  R"(<PARAM id="mix" value="55"/><PARAM id="feedback" value="81"/>)"
                  R"(<PARAM id="feedback" value="72"/><PARAM id="nothing" value="3"/>)"
                  R"(<param id="timems" value="40"/><PARAM id="width" value="20"><Y/></PARAM></vesk>)");
    p.setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));

    const auto written = stateOf(p);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(written.getData(), static_cast<int>(written.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "VESK");
    EXPECT_EQ(xml->getNumAttributes(), 0);
    ASSERT_EQ(xml->getNumChildElements(), static_cast<int>(numParameters));
    // One index serves both the list of ids and the plain values, so the two have to keep the same
    // order.
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
    {
        const auto* id = ParameterIds::all[i];
        const auto* child = xml->getChildByAttribute("id", id);
        ASSERT_NE(child, nullptr) << id;
        EXPECT_EQ(child->getTagName(), "PARAM");
        EXPECT_EQ(child->getNumAttributes(), 2);
        EXPECT_EQ(child->getNumChildElements(), 0);
        // The value in use, as the state or the defaults gave it; the engine's is the framework's
        // conversion of it.
        const auto value = static_cast<float>(child->getDoubleAttribute("value"));
        // Exact, because the writer stores the plain value itself. Going through the normalised
        // value first would bring back conversion errors such as the 299.99997 mentioned above.
        EXPECT_EQ(value, p.plainValues.get(i)) << id;
        // The tolerance grows with the value, and the fixed part keeps it above zero when the
        // value is 0. For 300 it is 0.000301, which lets the conversion error of about 0.00003
        // pass.
        EXPECT_NEAR(value, plainValueOf(p, id), 1.0e-6f * std::abs(value) + 1.0e-6f) << id;
    }

    DelayProcessor reloaded;
    reloaded.setStateInformation(written.getData(), static_cast<int>(written.getSize()));
    // Exact equality again: saving and loading once more must not move a value, or a project would
    // drift a little with each save.
    for (auto* id : ParameterIds::all)
        EXPECT_EQ(plainValueOf(reloaded, id), plainValueOf(p, id)) << id;
}

// The start value of 42 is neither the default of mix nor a number in the blocks, so the result
// tells what happened: 42 means the block or the value was refused, 30 that the default was taken,
// and anything else that a value was loaded.
TEST(PluginState, HostileOrOddStatesFollowOneRuleEach)
{
    // Each block is loaded into an instance whose mix is 42; `mix` is what it holds afterwards.
    const std::string nested = []
    {
        std::string s = "<VESK>";
        for (int i = 0; i < 10000; ++i)
            s += "<a>";
        for (int i = 0; i < 10000; ++i)
            s += "</a>";
        return s + R"(<PARAM id="mix" value="77"/></VESK>)";
    }();
    // Values that are not numbers leave the parameter alone, while those out of range go to the
    // nearest end: 1e39 is more than a float can hold, about 3.4e38, and ends at 100 like
    // infinity. The character references are 55 and hexadecimal 37, both the digit 7, hence 77.
    // The backslash in the second case keeps the compiler from reading a trigraph; the text itself
    // has two question marks.
    const struct
    {
        const char* what;
        std::string text;
        float mix;
    } cases[] = {
        {"a processing instruction followed by text", R"(<VESK><?x?>a<PARAM id="mix" value="77"/></VESK>)",
         42},
        {"the shortest hang of the framework's reader", "<K><?\?>R", 42},
        {"10,000 levels of nesting", nested, 42},
        {"a DOCTYPE", R"(<!DOCTYPE VESK><VESK><PARAM id="mix" value="77"/></VESK>)", 42},
        {"an entity", R"(<!DOCTYPE VESK [<!ENTITY a "77">]><VESK><PARAM id="mix" value="&a;"/></VESK>)", 42},
        {"CDATA", R"(<VESK><![CDATA[x]]><PARAM id="mix" value="77"/></VESK>)", 42},
        {"text in the root", R"(<VESK>hello<PARAM id="mix" value="77"/></VESK>)", 42},
        {"two roots", R"(<VESK><PARAM id="mix" value="77"/></VESK><VESK/>)", 42},
        {"a duplicate attribute: not XML", R"(<VESK><PARAM id="mix" value="77" value="10"/></VESK>)", 42},
        {"a foreign child before the PARAM",
         R"(<VESK><X id="mix" value="8"/><PARAM id="mix" value="55"/></VESK>)", 55},
        {"a lower-case param", R"(<VESK><param id="mix" value="8"/></VESK>)", 42},
        {"the first of two PARAMs", R"(<VESK><PARAM id="mix" value="55"/><PARAM id="mix" value="8"/></VESK>)",
         55},
        {"not a number", R"(<VESK><PARAM id="mix" value="nan"/></VESK>)", 42},
        {"a word", R"(<VESK><PARAM id="mix" value="lots"/></VESK>)", 42},
        {"an empty value", R"(<VESK><PARAM id="mix" value=""/></VESK>)", 42},
        {"a number with junk", R"(<VESK><PARAM id="mix" value="12abc"/></VESK>)", 42},
        {"infinity", R"(<VESK><PARAM id="mix" value="inf"/></VESK>)", 100},
        {"minus infinity", R"(<VESK><PARAM id="mix" value="-inf"/></VESK>)", 0},
        {"beyond float", R"(<VESK><PARAM id="mix" value="1e39"/></VESK>)", 100},
        {"no value: the default", R"(<VESK><PARAM id="mix"/></VESK>)", 30},
        {"white space and an exponent", R"(<VESK><PARAM id="mix" value=" 5.5e1 "/></VESK>)", 55},
        {"comments, line ends, single quotes",
         "<?xml version='1.0'?>\r\n<!-- a -->\r\n<VESK>\r\n <PARAM id='mix' value='66'/>\r\n</VESK>\r\n<!-- "
         "b -->",
         66},
        {"a character reference", R"(<VESK><PARAM id="mix" value="&#55;&#x37;"/></VESK>)", 77},
        {"attributes on the root", R"(<VESK version="2"><PARAM id="mix" value="64"/></VESK>)", 64},
    };
    for (const auto& c : cases)
    {
        DelayProcessor p;
        setPlainValue(p.parameters, "mix", 42);
        const auto block = rawBlock(c.text);
        p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        EXPECT_FLOAT_EQ(plainValueOf(p, "mix"), c.mix) << c.what;
    }
}

// "nan" parses as a number in many libraries, and a NaN that reached a feedback path would stay
// there for good. The test therefore checks both ends: the parameters keep what they had, and the
// audio stays finite.
TEST(PluginState, NotANumberInEveryParameterLoadsAndTheEngineRunsOnFinitely)
{
    std::string text = "<VESK>";
    for (auto* id : ParameterIds::all)
        text += std::string("<PARAM id=\"") + id + "\" value=\"nan\"/>";
    text += "</VESK>";
    const auto block = rawBlock(text);

    DelayProcessor p;
    for (const auto& [id, v] : changedValues)
        setPlainValue(p.parameters, id, v);
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    // Compared with the table itself, so the tolerance has to cover the way from plain to
    // normalised value and back.
    for (const auto& [id, v] : changedValues)
        EXPECT_NEAR(plainValueOf(p, id), v, 1e-3f) << id << " keeps its value";

    // Sets the rate and block size the processor reports, which prepareToPlay does not do by
    // itself. A host does both in this order before the first block.
    p.setRateAndBufferSizeDetails(48000.0, 256);
    p.prepareToPlay(48000.0, 256);
    juce::MidiBuffer midi;
    juce::Random random(4);
    // 200 blocks of 256 are 51,200 samples, about 1.07 s at 48 kHz and longer than the 733.5 ms
    // set for timems. One or two blocks would be over before a delay of that length came round.
    for (int i = 0; i < 200; ++i)
    {
        juce::AudioBuffer<float> audio(2, 256);
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < 256; ++k)
                audio.setSample(ch, k, random.nextFloat() - 0.5f);
        p.processBlock(audio, midi);
        // The buffer is processed in place, so this reads the output. Stopping at the first bad
        // sample avoids a report for each one after it.
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < 256; ++k)
                ASSERT_TRUE(std::isfinite(audio.getSample(ch, k))) << "block " << i;
    }
}

// One thread loads b without pause while this one loads a and saves. What is checked is that each
// saved block parses and has one child per parameter; which of the two states it holds depends on
// timing and is left open. Both blocks are const and shared for reading only.
TEST(PluginState, LoadingAndSavingFromTwoThreadsAtOnceKeepsTheStateWhole)
{
    DelayProcessor p;
    const auto a = rawBlock(R"(<VESK><PARAM id="mix" value="11"/><PARAM id="width" value="11"/></VESK>)");
    const auto b = rawBlock(R"(<VESK><PARAM id="mix" value="99"/><PARAM id="width" value="99"/></VESK>)");
    std::atomic<bool> stop{false};
    std::thread other(
        [&]
        {
            while (!stop)
                p.setStateInformation(b.getData(), static_cast<int>(b.getSize()));
        });
    for (int i = 0; i < 2000; ++i)
    {
        p.setStateInformation(a.getData(), static_cast<int>(a.getSize()));
        const auto saved = stateOf(p);
        const auto xml =
            juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize()));
        ASSERT_NE(xml, nullptr);
        ASSERT_EQ(xml->getNumChildElements(), static_cast<int>(numParameters));
    }
    // The flag has to be set before the join, as the other thread loops until it sees it. The join
    // in turn has to come before p and the blocks go out of scope, since that thread uses them by
    // reference.
    stop = true;
    other.join();
}
