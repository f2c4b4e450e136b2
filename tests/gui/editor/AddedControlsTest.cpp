// The controls added to the editor's fixed layout - DRY in the plaque, TAP, the standalone's status
// line - and what of it they must leave uncovered.
#include "EditorFixture.h"
#include "editor/EchoInfoBox.h"
#include "editor/EditorLayout.h"

using namespace vesk::gui;

using AddedControls = vesk::test::EditorFixture;

TEST_F(AddedControls, CoverNoPartOfTheLayout)
{
    // The plaque's DRY segment, TAP and the standalone's status line lie on the header's divider
    // and over the echo display's hall, clear of the logo, the meters, the preset bar, A/B and
    // COPY, the information box and the sections.
    auto& e = open();
    const auto infoBox =
        EchoInfoBox::boxArea().withHeight(EchoInfoBox::boxArea().getHeight() + 3.0f); // its shadow
    const juce::Rectangle<float> layout[] = {EditorLayout::logoArea,
                                             EditorLayout::inMeterArea,
                                             EditorLayout::outMeterArea,
                                             EditorLayout::tapeArea,
                                             EditorLayout::filterArea,
                                             infoBox,
                                             e.getPresetBar().getBounds().toFloat(),
                                             e.getSlotSwitch().getBounds().toFloat(),
                                             e.getCopyButton().getBounds().toFloat()};
    for (auto* added :
         {static_cast<juce::Component*>(&e.getPlaque()), static_cast<juce::Component*>(&e.getTapControl()),
          static_cast<juce::Component*>(&e.getAudioStatusBar())})
    {
        for (const auto& area : layout)
            EXPECT_FALSE(added->getBounds().toFloat().intersects(area))
                << added->getBounds().toString() << " covers " << area.toString();
        for (int i = 0; i < DelayEditor::numKnobs; ++i)
            EXPECT_FALSE(added->getBounds().intersects(e.getKnobSlider(i).getBounds())) << e.getKnob(i).label;
    }
    EXPECT_FALSE(e.getTapControl().getBounds().intersects(e.getAudioStatusBar().getBounds()));
    EXPECT_TRUE(EditorLayout::screenArea.contains(e.getTapControl().getBounds().toFloat()));
}
