// A host's changes (automation, a program, a loaded state) show on every control at the next
// tick, whether or not the pointer is over it: the plaque and the knobs repaint themselves.
#include "EditorFixture.h"
#include "ImageDifference.h"

#include <thread>

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::test;

namespace
{
const std::pair<const char*, float> hostValues[] = {{"sync", 0.0f}, {"pingpong", 1.0f}, {"drive", 70.0f}};

juce::Image pictureOf(DelayEditor& e)
{
    return e.createComponentSnapshot(e.getLocalBounds(), true, 1.0f);
}
} // namespace

using HostChanges = EditorFixture;

TEST_F(HostChanges, SwitchesAndKnobsShowTheHostsValuesAtTheNextTick)
{
    auto& e = open();
    e.stopTicking();
    e.advanceAnimation(0.025f);
    pictureOf(e); // every part has its picture cached

    // From another thread, as automation arrives during playback.
    std::thread host(
        [this]
        {
            for (const auto& [id, v] : hostValues)
            {
                auto* p = processor.parameters.getParameter(id);
                p->setValueNotifyingHost(p->convertTo0to1(v));
            }
        });
    host.join();
    e.advanceAnimation(0.025f);
    const auto shown = pictureOf(e);

    // An editor opened on those values shows what the first must show now.
    DelayProcessor reference;
    for (const auto& [id, v] : hostValues)
        vesk::tools::setPlainValue(reference.parameters, id, v);
    DelayEditor expected(reference);
    expected.stopTicking();
    expected.advanceAnimation(0.025f);
    const auto wanted = pictureOf(expected);

    const auto drive = e.getKnobSlider(4).getBounds().getUnion(e.getValueReadout(4).getBounds());
    for (const auto& [what, area] :
         {std::pair{"the plaque", e.getPlaque().getBounds()}, std::pair{"DRIVE", drive},
          std::pair{"TIME, in milliseconds", e.getKnobSlider(0).getBounds()}})
    {
        const auto d = compareImages(shown.getClippedImage(area), wanted.getClippedImage(area));
        EXPECT_EQ(d.mean, 0.0) << what;
    }
    EXPECT_FALSE(e.isTimeKnobInSyncMode());
}
