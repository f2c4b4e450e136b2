// Presets and the A/B compare in the processor: what a preset load sets, when the sound counts as
// changed, what each slot keeps, the host's program calls, and all of it through a saved state.
#include "ParameterSettings.h"
#include "ProcessorHarness.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vesk::engine;
using vesk::test::plainValueOf;
using vesk::test::stateOf;
using vesk::tools::setPlainValue;

namespace
{
void load(DelayProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

const FactoryPreset& factory(const char* name)
{
    const int index = findFactoryPreset(name);
    EXPECT_GE(index, 0) << name;
    return factoryPresets()[static_cast<size_t>(juce::jmax(0, index))];
}

void expectSound(DelayProcessor& p, const ParameterValues& values)
{
    EXPECT_FALSE(SoundValues::differ(SoundValues::current(p.parameters), values));
}

Preset userPreset(const juce::String& name, const juce::String& file, float feedback)
{
    Preset preset;
    preset.source = Preset::Source::user;
    preset.name = name;
    preset.file = file;
    preset.values = SoundValues::defaults();
    preset.values[4] = feedback; // feedback
    return preset;
}
} // namespace

TEST(PresetSlots, ANewInstanceShowsDefaultAndAnyMovedValueMarksItChangedUntilItIsBack)
{
    DelayProcessor p;
    EXPECT_EQ(p.currentPreset().name, "Default");
    EXPECT_FALSE(p.isPresetChanged());
    for (const auto& row : parameterTable())
    {
        SCOPED_TRACE(row.id);
        setPlainValue(p.parameters, row.id, row.defaultValue == row.end ? row.start : row.end);
        EXPECT_EQ(p.isPresetChanged(), row.inPresets);
        setPlainValue(p.parameters, row.id, row.defaultValue);
        EXPECT_FALSE(p.isPresetChanged());
    }
}

TEST(PresetSlots, LoadingAPresetSetsItsSoundAsHostGesturesAndTheHostsProgramFollows)
{
    struct Gestures : juce::AudioProcessorListener
    {
        int begun = 0, ended = 0, changes = 0, programChanges = 0, stateChanges = 0;
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& d) override
        {
            programChanges += d.programChanged ? 1 : 0;
            stateChanges += d.nonParameterStateChanged ? 1 : 0;
        }
        void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++begun; }
        void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++ended; }
    } gestures;

    DelayProcessor p;
    p.addListener(&gestures);
    const auto& dub = factory("Dub Echo");
    int differing = 0;
    for (size_t i = 0; i < parameterTable().size(); ++i)
        differing += dub.values()[i] != parameterTable()[i].defaultValue ? 1 : 0;

    p.loadPreset(dub.preset());
    expectSound(p, dub.values());
    EXPECT_EQ(p.currentPreset().name, "Dub Echo");
    EXPECT_FALSE(p.isPresetChanged());
    EXPECT_EQ(gestures.changes, differing) << "only the values that move are sent";
    EXPECT_EQ(gestures.begun, differing);
    EXPECT_EQ(gestures.ended, differing);
    EXPECT_EQ(p.getCurrentProgram(), findFactoryPreset("Dub Echo"));
    EXPECT_EQ(gestures.programChanges, 1);
    EXPECT_EQ(gestures.stateChanges, 1);

    // The state keeps the preset's own figures, not their trip through the normalised form.
    const auto written = stateOf(p);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(written.getData(), static_cast<int>(written.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getChildByAttribute("id", "highcut")->getStringAttribute("value"), "2400.0");
    EXPECT_EQ(xml->getChildByAttribute("id", "lowcut")->getStringAttribute("value"), "320.0");

    // The host's program list loads the same way, without telling the host what it chose; a
    // user preset is not in the list.
    p.setCurrentProgram(findFactoryPreset("Tape Echo"));
    expectSound(p, factory("Tape Echo").values());
    EXPECT_EQ(p.currentPreset().name, "Tape Echo");
    EXPECT_EQ(gestures.programChanges, 1);
    EXPECT_EQ(gestures.stateChanges, 1);
    p.loadPreset(userPreset("Mine", "Mine.vesk", 77));
    EXPECT_EQ(p.getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ(plainValueOf(p, "feedback"), 77);
    EXPECT_EQ(p.currentPreset().file, "Mine.vesk");
    for (const int outside : {-1, p.getNumPrograms()})
    {
        p.setCurrentProgram(outside);
        EXPECT_EQ(p.currentPreset().name, "Mine");
    }
    p.removeListener(&gestures);
}

TEST(PresetSlots, BFollowsAUntilFirstUsedThenEachSlotKeepsItsSoundAndItsPreset)
{
    DelayProcessor p;
    p.loadPreset(factory("Worn Tape").preset());
    setPlainValue(p.parameters, "mix", 61);

    // The first switch to B changes nothing audible.
    p.selectSlot(SoundSlots::b);
    EXPECT_EQ(p.activeSlot(), SoundSlots::b);
    EXPECT_FLOAT_EQ(plainValueOf(p, "mix"), 61);
    EXPECT_EQ(p.currentPreset().name, "Worn Tape");
    EXPECT_TRUE(p.isPresetChanged());

    p.loadPreset(factory("Doubler").preset());
    setPlainValue(p.parameters, "width", 40);
    p.selectSlot(SoundSlots::a);
    EXPECT_FLOAT_EQ(plainValueOf(p, "mix"), 61);
    EXPECT_FLOAT_EQ(plainValueOf(p, "width"), factory("Worn Tape").values()[12]);
    EXPECT_EQ(p.currentPreset().name, "Worn Tape");
    p.selectSlot(SoundSlots::b);
    auto doubler = factory("Doubler").values();
    doubler[12] = 40;
    expectSound(p, doubler);
    EXPECT_EQ(p.currentPreset().name, "Doubler");
    EXPECT_TRUE(p.isPresetChanged());

    // Copying into the inactive slot leaves the parameters; copying into the active one loads.
    p.copySlot(SoundSlots::b, SoundSlots::a);
    expectSound(p, doubler);
    p.selectSlot(SoundSlots::a);
    expectSound(p, doubler);
    EXPECT_EQ(p.currentPreset().name, "Doubler");
    p.selectSlot(SoundSlots::b);
    p.loadPreset(factory("Cassette").preset());
    p.copySlot(SoundSlots::a, SoundSlots::b);
    expectSound(p, doubler);
    EXPECT_EQ(p.currentPreset().name, "Doubler");
    EXPECT_EQ(p.activeSlot(), SoundSlots::b);
}

TEST(PresetSlots, DryStaysAsTheTrackSetItThroughEveryChangeOfSound)
{
    // On a send DRY is off: no sound picked afterwards may bring the input back into the return,
    // nor turn it off on a track that has it on.
    DelayProcessor p;
    const struct
    {
        const char* what;
        std::function<void()> change;
        float dry; // set before the change, and still after it
    } steps[] = {
        {"a factory preset", [&] { p.loadPreset(factory("Worn Tape").preset()); }, 0},
        {"a user preset", [&] { p.loadPreset(userPreset("Mine", "Mine.vesk", 80)); }, 0},
        {"the host's program", [&] { p.setCurrentProgram(3); }, 0},
        {"B, first used", [&] { p.selectSlot(SoundSlots::b); }, 0},
        {"back to A", [&] { p.selectSlot(SoundSlots::a); }, 1},
        {"B copied into A", [&] { p.copySlot(SoundSlots::b, SoundSlots::a); }, 1},
        {"A again, after a preset in B",
         [&]
         {
             p.selectSlot(SoundSlots::b);
             p.loadPreset(factory("Cassette").preset());
             p.selectSlot(SoundSlots::a);
         },
         0},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        setPlainValue(p.parameters, "dry", step.dry);
        step.change();
        EXPECT_EQ(plainValueOf(p, "dry"), step.dry);
    }
}

TEST(PresetSlots, TheNameTheChangedMarkAndBothSlotsTravelInTheState)
{
    DelayProcessor a;
    a.loadPreset(factory("Steppers").preset());
    setPlainValue(a.parameters, "drive", 12.5f);
    a.selectSlot(SoundSlots::b);
    const auto name = juce::String(juce::CharPointer_UTF8("Mes \xc3\xa9"
                                                          "chos"));
    a.loadPreset(userPreset(name, "Dub/" + name + ".vesk", 66));

    DelayProcessor b;
    load(b, stateOf(a));
    EXPECT_EQ(b.activeSlot(), SoundSlots::b);
    EXPECT_EQ(b.currentPreset().name, name);
    EXPECT_EQ(b.currentPreset().source, Preset::Source::user);
    EXPECT_EQ(b.currentPreset().file, "Dub/" + name + ".vesk");
    EXPECT_FALSE(b.isPresetChanged());
    EXPECT_FLOAT_EQ(plainValueOf(b, "feedback"), 66);

    b.selectSlot(SoundSlots::a);
    EXPECT_EQ(b.currentPreset().name, "Steppers");
    EXPECT_EQ(b.currentPreset().source, Preset::Source::factory);
    EXPECT_TRUE(b.isPresetChanged());
    EXPECT_FLOAT_EQ(plainValueOf(b, "drive"), 12.5f);
    setPlainValue(b.parameters, "drive", factory("Steppers").values()[9]);
    EXPECT_FALSE(b.isPresetChanged()) << "the preset's own values came along";

    // Saved again, and again: the same bytes.
    DelayProcessor c;
    load(c, stateOf(b));
    EXPECT_EQ(stateOf(c), stateOf(b));
}

namespace
{
// States saved through LV2 by the VESK before presets (the framework's text form of the block): at
// the defaults, and with free time 420 ms, feedback 72, ping-pong and width 55.
const char* const stateChanged =
    "525.VMjLgPf....O+fWarAhckI2bo8la8HRLt.iHfTlai8FYo41Y8HRUTYTK3HxO9.BOVUzTK4COPEjTA0DHoQVOhPlboYWY"
    "h.hcgwVck0iHv3BLh7hO7.UPRETSfjFY8HBY0M1Zh.hcgwVck0iHv3BLh7hO7.UPRETSfjFY8HhYkUFYhE1XqIBH1EFa0UVO"
    "hbiLt.iHu3COPEjTA0DHoQVOhfVZmg1X0QmHfXWXrUWY8HxMv.CLt.CLvPCN3HCNwHSMh7hO7.UPRETSfjFY8HBauc2X0QmH"
    "fXWXrUWY8HRLx.iKv.CLvHiL3fCNwfyL1HxK9vCTAIUPMARZj0iHskFdh.hcgwVck0iHy.iKv.CLv.SL4.yMyPCN1LiHu3CO"
    "PEjTA0DHoQVOhz1ajIBH1EFa0UVOh.iKvHxK9vCTAIUPMARZj0iHuYlYyUFch.hcgwVck0iHv3BLh7hO7.UPRETSfjFY8HBb"
    "o41Yv8lamIBH1EFa0UVOhDiKvHxK9vCTAIUPMARZj0iHykmaiIBH1EFa0UVOh.iKvHxK9vCTAIUPMARZj0iHzkVakIBH1EFa"
    "0UVOhXiKvHxK9vCTAIUPMARZj0iHzkVak01bh.hcgwVck0iHzHCLt.CLv.yLvTSL2TyM3DiHu3COPEjTA0DHoQVOhbWZjQGZ"
    "h.hcgwVck0iH0TiKvHxK9vyKVUzTK4C.";
const char* const stateAtDefaults =
    "526.VMjLgTf....O+fWarAhckI2bo8la8HRLt.iHfTlai8FYo41Y8HRUTYTK3HxO9.BOVUzTK4COPEjTA0DHoQVOhPlboYWY"
    "h.hcgwVck0iHv3BLh7hO7.UPRETSfjFY8HBY0M1Zh.hcgwVck0iHv3BLh7hO7.UPRETSfjFY8HhYkUFYhE1XqIBH1EFa0UVO"
    "hPCLt.iHu3COPEjTA0DHoQVOhfVZmg1X0QmHfXWXrUWY8HxMv.CLt.CLvPCN3HCNwHSMh7hO7.UPRETSfjFY8HBauc2X0QmH"
    "fXWXrUWY8HRLx.iKv.CLvHiL3fCNwfyL1HxK9vCTAIUPMARZj0iHskFdh.hcgwVck0iHy.iKv.CLv.SL4.yMyPCN1LiHu3CO"
    "PEjTA0DHoQVOhz1ajIBH1EFa0UVOh.iKvHxK9vCTAIUPMARZj0iHuYlYyUFch.hcgwVck0iHv3BLh7hO7.UPRETSfjFY8HBb"
    "o41Yv8lamIBH1EFa0UVOh.iKvHxK9vCTAIUPMARZj0iHykmaiIBH1EFa0UVOhDiKvHxK9vCTAIUPMARZj0iHzkVakIBH1EFa"
    "0UVOhXiKvHxK9vCTAIUPMARZj0iHzkVak01bh.hcgwVck0iHxjSNtjSN4jiM4PCNxPiLwjiHu3COPEjTA0DHoQVOhbWZjQGZ"
    "h.hcgwVck0iHw.CLt.iHu3COuXUQSsjO..";
} // namespace

TEST(PresetSlots, AStateFromBeforePresetsLoadsAsDefaultChangedWhereItDiffersAndWritesItBackAsItWas)
{
    const struct
    {
        const char* text;
        bool changed;
        float feedback;
    } cases[] = {{stateAtDefaults, false, 40}, {stateChanged, true, 72}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.feedback);
        juce::MemoryBlock block;
        ASSERT_TRUE(block.fromBase64Encoding(c.text));
        DelayProcessor p;
        p.loadPreset(factory("Robot").preset());
        p.selectSlot(SoundSlots::b);
        load(p, block);
        EXPECT_EQ(p.currentPreset().name, "Default");
        EXPECT_EQ(p.isPresetChanged(), c.changed);
        EXPECT_EQ(p.activeSlot(), SoundSlots::a);
        EXPECT_FLOAT_EQ(plainValueOf(p, "feedback"), c.feedback);
        // Written back, it holds what the earlier VESK wrote and nothing more, but for the
        // parameter that came after it: `dry`, on, as that VESK sounded.
        const auto written = stateOf(p);
        const auto before =
            juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
        const auto after =
            juce::AudioProcessor::getXmlFromBinary(written.getData(), static_cast<int>(written.getSize()));
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        ASSERT_EQ(before->getChildByAttribute("id", ParameterIds::dry), nullptr);
        ASSERT_EQ(after->getNumChildElements(), before->getNumChildElements() + 1);
        const auto* dry = after->getChildByAttribute("id", ParameterIds::dry);
        ASSERT_NE(dry, nullptr);
        EXPECT_EQ(dry->getTagName(), "PARAM");
        EXPECT_EQ(dry->getDoubleAttribute("value"), 1.0);
        for (auto* child : before->getChildIterator())
        {
            const auto* same = after->getChildByAttribute("id", child->getStringAttribute("id"));
            ASSERT_NE(same, nullptr);
            EXPECT_EQ(same->getTagName(), "PARAM");
            // The framework keeps values normalised: back in their units they may move by a float step.
            const double v = child->getDoubleAttribute("value");
            EXPECT_NEAR(same->getDoubleAttribute("value"), v, 1e-6 * std::abs(v) + 1e-9);
        }

        // B follows A again, as in a new instance.
        p.selectSlot(SoundSlots::b);
        EXPECT_FLOAT_EQ(plainValueOf(p, "feedback"), c.feedback);
    }
}

TEST(PresetSlots, OddPresetAndSlotElementsFollowOneRuleEach)
{
    const struct
    {
        const char* what;
        const char* children;
        const char* name;
        SoundSlots::Slot active;
        float feedbackInB;
    } cases[] = {
        {"no name: Default", R"(<PRESET source="factory"><PARAM id="feedback" value="90"/></PRESET>)",
         "Default", SoundSlots::a, 50},
        {"only the first PRESET", R"(<PRESET name="One"/><PRESET name="Two"/>)", "One", SoundSlots::a, 50},
        {"a name cut to its length",
         R"(<PRESET name="0123456789012345678901234567890123456789012345678901234567890123456789"/>)",
         "0123456789012345678901234567890123456789012345678901234567890123", SoundSlots::a, 50},
        {"a slot without a known id", R"(<SLOT id="C"><PARAM id="feedback" value="10"/></SLOT>)", "Default",
         SoundSlots::a, 50},
        {"B kept, A active", R"(<SLOT id="B"><PARAM id="feedback" value="10"/></SLOT>)", "Default",
         SoundSlots::a, 10},
        {"A kept, B active", R"(<SLOT id="A"><PARAM id="feedback" value="10"/></SLOT>)", "Default",
         SoundSlots::b, 50},
        {"a slot's unlisted values: the defaults", R"(<SLOT id="B"><PARAM id="mix" value="10"/></SLOT>)",
         "Default", SoundSlots::a, 40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto xml = juce::parseXML(juce::String(R"(<VESK><PARAM id="feedback" value="50"/>)") +
                                        c.children + "</VESK>");
        ASSERT_NE(xml, nullptr);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary(*xml, block);
        DelayProcessor p;
        load(p, block);
        EXPECT_EQ(p.currentPreset().name, c.name);
        EXPECT_EQ(p.activeSlot(), c.active);
        EXPECT_FLOAT_EQ(plainValueOf(p, "feedback"), 50);
        p.selectSlot(SoundSlots::b);
        EXPECT_FLOAT_EQ(plainValueOf(p, "feedback"), c.feedbackInB);
    }
}

// A sound the parameters hold as given (a typed 375 ms, a host's 333 Hz) keeps those figures
// through the A/B compare: in the inactive slot, in the state beside the parameters, and when it
// comes back; not the few float steps the framework's normalised values move them by.
TEST(PresetSlots, ASlotKeepsTheFiguresItsSoundWasHeldWith)
{
    DelayProcessor p;
    auto& timems = *p.parameters.getParameter("timems");
    auto& lowcut = *p.parameters.getParameter("lowcut");
    ASSERT_NE(timems.convertFrom0to1(timems.convertTo0to1(375.0f)), 375.0f) << "a value the round trip moves";
    p.editHistory.perform(
        "Type", {EditHistory::Change::toPlain(timems, 375.0f), EditHistory::Change::toPlain(lowcut, 333.0f)});
    const auto held = [&p](const char* id)
    { return p.plainValues.get(p.plainValues.indexOf(*p.parameters.getParameter(id))); };

    // A, kept while B plays: the figures in the state's slot.
    p.selectSlot(SoundSlots::b);
    p.loadPreset(factory("Doubler").preset());
    const auto written = stateOf(p);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(written.getData(), static_cast<int>(written.getSize()));
    ASSERT_NE(xml, nullptr);
    const auto* slot = xml->getChildByName("SLOT");
    ASSERT_NE(slot, nullptr) << xml->toString();
    EXPECT_EQ(slot->getChildByAttribute("id", "timems")->getStringAttribute("value"), "375.0");
    EXPECT_EQ(slot->getChildByAttribute("id", "lowcut")->getStringAttribute("value"), "333.0");

    // Back to A, and A copied into B and played there.
    p.selectSlot(SoundSlots::a);
    EXPECT_EQ(held("timems"), 375.0f);
    EXPECT_EQ(held("lowcut"), 333.0f);
    p.copySlot(SoundSlots::a, SoundSlots::b);
    p.selectSlot(SoundSlots::b);
    EXPECT_EQ(held("timems"), 375.0f);
    EXPECT_EQ(held("lowcut"), 333.0f);
    // And so again in a new instance given the state, on both slots.
    DelayProcessor loaded;
    load(loaded, stateOf(p));
    for (const auto s : {SoundSlots::b, SoundSlots::a})
    {
        loaded.selectSlot(s);
        EXPECT_EQ(
            loaded.plainValues.get(loaded.plainValues.indexOf(*loaded.parameters.getParameter("timems"))),
            375.0f);
    }
}
