// The fixed layout: every child at its design position, the whole editor scaled as one.
#include "EditorFixture.h"

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
// In knob index order, TIME first and WIDTH last, as x, y, width and height in the unscaled 960 by
// 640 design; the loop below reads one entry for each of numKnobs, so a new knob needs a new entry
// here.
const juce::Rectangle<int> knobBounds[] = {
    {357, 447, 126, 126}, {46, 520, 56, 56},  {528, 444, 68, 68}, {537, 549, 50, 50}, {146, 520, 56, 56},
    {246, 520, 56, 56},   {645, 520, 56, 56}, {720, 520, 56, 56}, {795, 520, 56, 56}, {870, 520, 56, 56}};
} // namespace

using EditorLayout = EditorFixture;

TEST_F(EditorLayout, ChildrenKeepTheirDesignPositionsAtEveryScale)
{
    for (const float scale : {1.0f, 1.5f, 0.75f})
    {
        // Set before open(), because a new editor takes its scale from these settings; an open one
        // needs applyMachineSettings().
        processor.machineSettings.uiScale = scale;
        auto& e = open();
        SCOPED_TRACE(scale);
        // The scale is a transform on the editor, so its own size and its children's bounds stay
        // in design units; only getBoundsInParent() shows it, as 1440 by 960 at 1.5.
        EXPECT_EQ(e.getWidth(), 960);
        EXPECT_EQ(e.getHeight(), 640);
        EXPECT_EQ(e.getBoundsInParent(),
                  juce::Rectangle<int>(0, 0, juce::roundToInt(960 * scale), juce::roundToInt(640 * scale)))
            << "the window is the design size times the scale";

        for (int i = 0; i < DelayEditor::numKnobs; ++i)
            EXPECT_EQ(e.getKnobSlider(i).getBounds(), knobBounds[i]) << e.getKnob(i).label;
        EXPECT_EQ(e.getPlaque().getBounds(), juce::Rectangle<int>(300, 106, 360, 32))
            << "SYNC, PING-PONG, DRY";
        EXPECT_EQ(e.getTapControl().getBounds(), juce::Rectangle<int>(812, 208, 80, 28));
        EXPECT_EQ(e.getLogoButton().getBounds(), juce::Rectangle<int>(385, 4, 190, 92));
        EXPECT_EQ(e.getSettingsPanel().getBounds(), e.getLocalBounds());
        EXPECT_EQ(e.getAboutPanel().getBounds(), e.getLocalBounds());
        EXPECT_FALSE(e.isResizable());
    }
}

TEST_F(EditorLayout, ScaleFromTheSettingsIsClampedAndReappliedAtOnce)
{
    // The 3.0 is limited to 2.0: 960 times 2 is 1920.
    processor.machineSettings.uiScale = 3.0f;
    auto& e = open();
    EXPECT_EQ(e.getBoundsInParent().getWidth(), 1920);

    processor.machineSettings.uiScale = 1.3f;
    e.applyMachineSettings();
    EXPECT_EQ(e.getBoundsInParent(), juce::Rectangle<int>(0, 0, 1248, 832));
    EXPECT_EQ(e.getWidth(), 960);
    EXPECT_EQ(e.getSettingsPanel().getBounds(), e.getLocalBounds());
}

// A host passes its display scale after creating the editor (and again when it changes); the
// window is that times the user's size, whichever comes first.
TEST_F(EditorLayout, HostScaleAndUserSizeCombine)
{
    processor.machineSettings.uiScale = 1.5f;
    auto& e = open();
    EXPECT_FLOAT_EQ(e.getTransform().mat00, 1.5f);
    e.setScaleFactor(2.0f);
    // The limit of 2 holds for the user's size alone: here 1.5 times the host's 2.0 gives 3.0
    // unclipped.
    EXPECT_FLOAT_EQ(e.getTransform().mat00, 3.0f);
    EXPECT_EQ(e.getBoundsInParent(), juce::Rectangle<int>(0, 0, 2880, 1920));

    processor.machineSettings.uiScale = 0.75f; // the user picks another size
    e.applyMachineSettings();
    // The two factors are kept apart, so a new user size keeps the host's 2.0: 0.75 times 2.0 is
    // 1.5.
    EXPECT_FLOAT_EQ(e.getTransform().mat00, 1.5f);
    e.setScaleFactor(1.0f);
    EXPECT_FLOAT_EQ(e.getTransform().mat00, 0.75f);
    EXPECT_EQ(e.getWidth(), 960) << "the design size never changes";
}

TEST_F(EditorLayout, TooltipsOffGiveNoTipWhateverTheClock)
{
    processor.machineSettings.showTooltips = false;
    auto& e = open();
    EXPECT_FALSE(e.getTooltipWindow().areTipsShown());
    // The knobs do have a tooltip text of their own, so the empty string here comes from the
    // window's switch.
    EXPECT_EQ(e.getTooltipWindow().getTipFor(e.getKnobSlider(0)), juce::String());
    EXPECT_EQ(e.getTooltipWindow().getTipFor(e.getPlaque()), juce::String());

    processor.machineSettings.showTooltips = true;
    e.applyMachineSettings();
    EXPECT_TRUE(e.getTooltipWindow().areTipsShown());
}

TEST_F(EditorLayout, KnobsCarryTheirSizeAndOriginForTheLook)
{
    auto& e = open();
    for (int i = 0; i < DelayEditor::numKnobs; ++i)
    {
        // The cast is for getTooltip(), which JUCE does not declare const; nothing is changed
        // through it.
        auto& knob = const_cast<DelayEditor::Knob&>(e.getKnob(i));
        const auto& props = knob.slider.getProperties();
        // A property that was never set reads as false, so the small knobs need not carry "big" at
        // all.
        EXPECT_EQ(static_cast<bool>(props["big"]), knob.paramId == "time" || knob.paramId == "feedback")
            << knob.label;
        EXPECT_EQ(props.contains("origin"), knob.paramId == "offset") << knob.label;
        EXPECT_EQ(knob.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ(knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        const auto rotary = knob.slider.getRotaryParameters();
        // 1.25 pi and 2.75 pi, clockwise from the top: the knob turns 270 degrees, from lower left
        // to lower right, with the gap at the bottom.
        EXPECT_FLOAT_EQ(rotary.startAngleRadians, 3.9269910f);
        EXPECT_FLOAT_EQ(rotary.endAngleRadians, 8.6393800f);
        EXPECT_TRUE(rotary.stopAtEnd);
        EXPECT_TRUE(knob.slider.getTooltip().isNotEmpty());
    }
    EXPECT_DOUBLE_EQ(static_cast<double>(e.getKnob(1).slider.getProperties()["origin"]), 0.5);
    EXPECT_FALSE(e.getSettingsPanel().isVisible());
    EXPECT_FALSE(e.getAboutPanel().isVisible());
}
