// What the editor repaints, tick by tick: nothing while nothing it shows changes, and only the
// part that changed otherwise. Every repaint request of the editor or a child reaches the editor
// as an invalidated area, which a recorder installed as the editor's image cache collects.
#include "EditorFixture.h"
#include "editor/EditorLayout.h"
#include "editor/GlowLook.h"
#include "editor/RepaintPacer.h"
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
        e.stopTicking();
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
    const auto bar = e.getPresetBar().getBounds();
    ASSERT_FALSE(recorder->areas.isEmpty());
    EXPECT_TRUE(recorder->areas.intersects(bar)) << "the preset is marked changed";
    juce::RectangleList<int> knobOrBar(knob.getUnion(text));
    knobOrBar.add(bar);
    for (const auto& area : recorder->areas)
        EXPECT_TRUE(knobOrBar.containsRectangle(area)) << area.toString();

    // Once the mark shows, the knob and its value alone.
    recorder->areas.clear();
    setPlain("drive", 60.0f);
    tick(e);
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
    EXPECT_TRUE(recorder->areas.intersects(e.getEchoDisplay().getBounds())) << "the display animates";

    tick(e, 20 * 40); // twenty seconds: the train, its sparks and the glow are over
    recorder->areas.clear();
    tick(e, 40);
    EXPECT_TRUE(recorder->areas.isEmpty()) << "repainted " << recorder->areas.getBounds().toString();
}

TEST_F(EditorRepaints, SparksAloneRepaintOnlyWhereTheyFly)
{
    auto& e = openSettled();
    processor.onsetLevel = 0.8f;
    ++processor.onsetCount;
    tick(e, 4 * 40); // the repeats have flared and settled, the glow is back at rest; sparks still rise
    ASSERT_FALSE(e.getEchoAnimation().particles.empty());

    recorder->areas.clear();
    tick(e);
    const auto display = e.getEchoDisplay().getBounds();
    double area = 0.0;
    for (const auto& a : recorder->areas)
    {
        EXPECT_TRUE(display.contains(a)) << a.toString();
        area += a.getWidth() * static_cast<double>(a.getHeight());
    }
    EXPECT_GT(area, 0.0);
    EXPECT_LT(area, 0.2 * display.getWidth() * display.getHeight()) << "not the whole display";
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

// The glow's look follows in steps worth a repaint, and always lands on the target.
TEST(RepaintPacer, FollowsInVisibleStepsAndEndsOnTheTarget)
{
    const struct
    {
        const char* what;
        std::vector<int> targets, shown;
    } cases[] = {
        {"a jump shows at once", {0, 100, 100}, {0, 100, 100}},
        {"two levels at most every sixth tick",
         {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34},
         {10, 10, 10, 10, 10, 10, 22, 22, 22, 22, 22, 22, 34}},
        {"one level waits six ticks", {10, 11, 11, 11, 11, 11, 11, 11}, {10, 10, 10, 10, 10, 10, 11, 11}},
        {"a fade lands exactly",
         {50, 48, 46, 44, 43, 43, 43, 43, 43, 43},
         {50, 50, 50, 50, 50, 50, 43, 43, 43, 43}},
    };
    for (const auto& c : cases)
    {
        RepaintPacer pacer;
        int shown = 0;
        std::vector<int> seen;
        for (int target : c.targets)
        {
            if (pacer.shouldFollow(std::abs(target - shown)))
                shown = target;
            seen.push_back(shown);
        }
        EXPECT_EQ(seen, c.shown) << c.what;
    }
}
