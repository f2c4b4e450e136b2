// What the editor repaints, tick by tick: nothing while nothing it shows changes, and only the
// part that changed otherwise. Every repaint request of the editor or a child reaches the editor
// as an invalidated area, which a recorder installed as the editor's image cache collects.
#include "EditorFixture.h"
#include "editor/EditorLayout.h"
#include "editor/SteppedLevel.h"
#include "look/DevicePixelCache.h"

using namespace vesk::engine;
using namespace vesk::gui;
using namespace vesk::test;

namespace
{
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder(juce::Component& c) : owner(c) {}

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return invalidate(owner.getLocalBounds()); }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;

private:
    juce::Component& owner;
};

class EditorRepaints : public EditorFixture
{
protected:
    // The editor as a host shows it, settled: the first ticks bring its parts up to date.
    DelayEditor& openSettled()
    {
        auto& e = open();
        e.stopTimer();
        e.setVisible(true);
        for (int i = 0; i < 8; ++i)
            tick(e);
        recorder = new RepaintRecorder(e);
        e.setCachedComponentImage(recorder); // the editor owns it
        recorder->areas.clear();
        return e;
    }

    void tick(DelayEditor& e, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            e.advanceAnimation(0.025f);
    }

    RepaintRecorder* recorder = nullptr;
};
} // namespace

TEST_F(EditorRepaints, AnIdleEditorRequestsNoRepaint)
{
    auto& e = openSettled();
    tick(e, 400); // ten seconds
    EXPECT_TRUE(recorder->areas.isEmpty()) << "repainted " << recorder->areas.getBounds().toString();
}

TEST_F(EditorRepaints, AMovingMeterRepaintsOnlyTheMeter)
{
    auto& e = openSettled();
    for (const float level : {0.5f, 0.9f, 0.2f, 0.0f})
    {
        processor.inputPeaks[0] = level;
        tick(e);
    }
    const auto meter = EditorLayout::inMeterArea.toNearestInt();
    ASSERT_FALSE(recorder->areas.isEmpty());
    for (const auto& area : recorder->areas)
        EXPECT_TRUE(meter.contains(area)) << area.toString();
}

TEST_F(EditorRepaints, AHostChangeRepaintsTheKnobAndItsValueOnly)
{
    auto& e = openSettled();
    setPlain("drive", 55.0f);
    tick(e);
    const auto knob = e.getKnobSlider(4).getBounds();
    const auto text = ValueReadout(ValueReadout::Style::caption, {174.0f, 548.0f}, 20.0f).getBounds();
    ASSERT_FALSE(recorder->areas.isEmpty());
    for (const auto& area : recorder->areas)
        EXPECT_TRUE(knob.getUnion(text).contains(area)) << area.toString();
}

TEST_F(EditorRepaints, AnEchoTrainRepaintsUntilItsSparksAndFlaresSettle)
{
    auto& e = openSettled();
    processor.onsetLevel = 0.8f;
    ++processor.onsetCount;
    tick(e);
    EXPECT_TRUE(recorder->areas.containsRectangle(e.getEchoDisplay().getBounds())) << "the display animates";

    tick(e, 20 * 40); // twenty seconds: the train, its sparks and the glow are over
    recorder->areas.clear();
    tick(e, 40);
    EXPECT_TRUE(recorder->areas.isEmpty()) << "repainted " << recorder->areas.getBounds().toString();
}

TEST_F(EditorRepaints, PartsRepaintTheirCachesOnlyWhenTheyChange)
{
    auto& e = openSettled();
    auto picture = [&] { return e.createComponentSnapshot(e.getLocalBounds(), true, 1.0f); };
    auto* knobCache = dynamic_cast<DevicePixelCache*>(e.getKnobSlider(4).getCachedComponentImage());
    ASSERT_NE(knobCache, nullptr);

    picture();
    const int renders = knobCache->getRenderCount();
    picture();
    EXPECT_EQ(knobCache->getRenderCount(), renders) << "an unchanged knob is copied";

    setPlain("drive", 70.0f);
    picture();
    EXPECT_EQ(knobCache->getRenderCount(), renders + 1);
}

// The glowing parts follow the glow in steps worth a repaint, and always land on the target.
TEST(SteppedLevel, FollowsInVisibleStepsAndEndsOnTheTarget)
{
    const struct
    {
        const char* what;
        std::vector<int> targets, shown;
    } cases[] = {
        {"a jump shows at once", {0, 100, 100}, {0, 100, 100}},
        {"two levels at most every other tick", {10, 12, 14, 16, 18}, {10, 10, 14, 14, 18}},
        {"one level waits four ticks", {10, 11, 11, 11, 11, 11}, {10, 10, 10, 10, 11, 11}},
        {"a fade lands exactly", {50, 48, 46, 44, 43, 43, 43, 43}, {50, 50, 46, 46, 43, 43, 43, 43}},
    };
    for (const auto& c : cases)
    {
        SteppedLevel level; // starts at 0
        std::vector<int> seen;
        for (int target : c.targets)
        {
            level.follow(static_cast<juce::uint8>(target));
            seen.push_back(level.get());
        }
        EXPECT_EQ(seen, c.shown) << c.what;
    }
}
