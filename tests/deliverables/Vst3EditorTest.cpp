// VESK.vst3's editor as a DAW embeds it: opened through the VST3 interfaces themselves in a host's
// X window (vesk-vst3-view-host), on a private X server, and worked with real pointer and key
// events (xdotool). The host records what the plug-in tells it: the edit gestures, the context
// menus it asks for and for which parameter, the keys it passes on.
#include "ChildGroup.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

using namespace vesk::test;

namespace
{
// Centres in the editor's window at the default scale (the knob table's, the readouts' and the
// plaque's places).
struct Spot
{
    int x, y;
};
const Spot feedbackKnob{562, 478}, feedbackText{562, 521}, timeKnob{420, 510}, syncSwitch{360, 122};

class EditorInAHost
{
public:
    EditorInAHost()
        : display(temp.file("xvfb.log")),
          host({VESK_VST3_VIEW_HOST, VESK_VST3_BUNDLE},
               {"DISPLAY=" + display.getName(), "VESK_DATA_DIR=" + temp.path("data").toStdString()},
               temp.file("host.log"))
    {
    }

    bool ready()
    {
        return display.isRunning() && host.started() &&
               waitForEvent([](const juce::var& e) { return e["event"] == "ready"; });
    }

    // Pointer and keys as the X server delivers them, from xdotool's arguments.
    void xdotool(const juce::StringArray& args)
    {
        juce::StringArray program{"xdotool"};
        program.addArray(args);
        const auto run = runCommand(program, {"DISPLAY=" + juce::String(display.getName())});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
    void dragUp(Spot from, int pixels)
    {
        juce::StringArray args{"mousemove", juce::String(from.x), juce::String(from.y), "mousedown", "1"};
        for (int step = 1; step <= 10; ++step)
            args.addArray({"mousemove", juce::String(from.x), juce::String(from.y - pixels * step / 10)});
        args.addArray({"mouseup", "1"});
        xdotool(args);
    }
    void click(Spot at, int button = 1, int count = 1)
    {
        xdotool({"mousemove", juce::String(at.x), juce::String(at.y), "click", "--repeat",
                 juce::String(count), "--delay", "60", juce::String(button)});
    }

    // The events logged so far, from the `from`th on.
    std::vector<juce::var> events(size_t from = 0)
    {
        std::vector<juce::var> found;
        for (const auto& line : juce::StringArray::fromLines(log()))
            if (line.startsWith("{"))
                found.push_back(juce::JSON::parse(line));
        return {found.begin() + static_cast<std::ptrdiff_t>(juce::jmin(from, found.size())), found.end()};
    }
    bool waitForEvent(const std::function<bool(const juce::var&)>& match, size_t from = 0)
    {
        return waitFor(
            [&]
            {
                for (const auto& e : events(from))
                    if (match(e))
                        return true;
                return false;
            },
            20.0);
    }
    size_t count() { return events().size(); }

    // The host closes the editor and the plug-in; true when it did so cleanly.
    bool close()
    {
        return host.interrupt(20.0) &&
               waitForEvent([](const juce::var& e) { return e["event"] == "closed"; });
    }
    juce::String log() { return temp.file("host.log").loadFileAsString(); }

private:
    TempFolder temp{"vesk-vst3-editor"};
    VirtualDisplay display;
    ChildGroup host;
};

bool is(const juce::var& e, const char* event, const char* title = nullptr)
{
    return e["event"] == event && (title == nullptr || e["title"] == title);
}

// The edit calls of a stretch of the log, as "begin Feedback", "perform Feedback", "end Feedback".
juce::StringArray editCalls(const std::vector<juce::var>& events)
{
    juce::StringArray calls;
    for (const auto& e : events)
        if (is(e, "begin") || is(e, "perform") || is(e, "end"))
            calls.add(e["event"].toString() + " " + e["title"].toString());
    calls.removeDuplicates(false);
    return calls;
}
} // namespace

TEST(Vst3Editor, ADragAndATypedValueReachTheHostAsOneGesturePairEach)
{
    EditorInAHost editor;
    ASSERT_TRUE(editor.ready()) << editor.log();

    auto mark = editor.count();
    editor.dragUp(feedbackKnob, 50);
    ASSERT_TRUE(editor.waitForEvent([](const juce::var& e) { return is(e, "end"); }, mark)) << editor.log();
    auto drag = editor.events(mark);
    EXPECT_EQ(editCalls(drag), juce::StringArray({"begin Feedback", "perform Feedback", "end Feedback"}));
    EXPECT_EQ(std::count_if(drag.begin(), drag.end(), [](const juce::var& e) { return is(e, "begin"); }), 1);
    EXPECT_EQ(std::count_if(drag.begin(), drag.end(), [](const juce::var& e) { return is(e, "perform"); }),
              10)
        << "one value for each move";

    mark = editor.count();
    editor.click(feedbackText, 1, 2);
    editor.xdotool({"type", "--delay", "30", "55"});
    editor.xdotool({"key", "Return"});
    ASSERT_TRUE(editor.waitForEvent([](const juce::var& e) { return is(e, "end"); }, mark)) << editor.log();
    const auto typed = editor.events(mark);
    EXPECT_EQ(editCalls(typed), juce::StringArray({"begin Feedback", "perform Feedback", "end Feedback"}));
    const auto perform =
        std::find_if(typed.begin(), typed.end(), [](const juce::var& e) { return is(e, "perform"); });
    ASSERT_NE(perform, typed.end());
    EXPECT_NEAR(static_cast<double>((*perform)["value"]), 0.55, 1e-6);
    EXPECT_EQ(std::count_if(typed.begin(), typed.end(), [](const juce::var& e) { return is(e, "perform"); }),
              1);

    EXPECT_TRUE(editor.close()) << editor.log();
    EXPECT_EQ(assertionLines(editor.log()), juce::StringArray());
}

TEST(Vst3Editor, ARightClickAsksTheHostForTheMenuOfThatParameterAndOffersItsItems)
{
    EditorInAHost editor;
    ASSERT_TRUE(editor.ready()) << editor.log();

    const struct
    {
        Spot at;
        const char* title;
    } controls[] = {{feedbackKnob, "Feedback"}, {syncSwitch, "Sync"}, {timeKnob, "Time (sync)"}};
    for (const auto& c : controls)
    {
        const auto mark = editor.count();
        editor.click(c.at, 3);
        EXPECT_TRUE(editor.waitForEvent([](const juce::var& e) { return is(e, "contextMenu"); }, mark))
            << c.title << editor.log();
        const auto asked = editor.events(mark);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front()["title"].toString(), c.title);
        EXPECT_EQ(editCalls(asked), juce::StringArray()) << c.title << ": the right button changes nothing";
        editor.xdotool({"key", "Escape"});
    }

    // The host's first item, below VESK's own (Type a value..., then the reset, here disabled).
    const auto mark = editor.count();
    editor.click(feedbackKnob, 3);
    editor.xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(editor.waitForEvent([](const juce::var& e) { return is(e, "menuItem"); }, mark))
        << editor.log();
    const auto chosen = editor.events(mark);
    const auto item =
        std::find_if(chosen.begin(), chosen.end(), [](const juce::var& e) { return is(e, "menuItem"); });
    ASSERT_NE(item, chosen.end());
    EXPECT_EQ((*item)["name"].toString(), "Show automation");

    EXPECT_TRUE(editor.close()) << editor.log();
}

TEST(Vst3Editor, KeysTheEditorDoesNotUseGoOnToTheHost)
{
    EditorInAHost editor;
    ASSERT_TRUE(editor.ready()) << editor.log();

    editor.click(feedbackKnob); // the knob takes the keyboard
    auto mark = editor.count();
    editor.xdotool({"key", "space", "Up"});
    ASSERT_TRUE(editor.waitForEvent([](const juce::var& e) { return is(e, "end"); }, mark)) << editor.log();
    auto events = editor.events(mark);
    const auto space =
        std::find_if(events.begin(), events.end(), [](const juce::var& e) { return is(e, "key"); });
    ASSERT_NE(space, events.end()) << "the space bar reached the host";
    EXPECT_EQ((*space)["keysym"].toString(), "space");
    EXPECT_TRUE(static_cast<bool>((*space)["sentByPlugin"]));
    EXPECT_EQ(editCalls(events), juce::StringArray({"begin Feedback", "perform Feedback", "end Feedback"}))
        << "Up is the knob's";

    // Escape gives the keyboard back to the host's window; with no control focused, Up is no
    // longer VESK's either. (The pointer still over the editor, X hands the keys to the editor's
    // window first, which passes them on.)
    mark = editor.count();
    editor.xdotool({"key", "Escape"});
    EXPECT_TRUE(editor.waitForEvent([](const juce::var& e) { return is(e, "hostFocus"); }, mark))
        << editor.log();
    mark = editor.count();
    editor.xdotool({"key", "space", "Up"});
    EXPECT_TRUE(
        editor.waitForEvent([](const juce::var& e) { return is(e, "key") && e["keysym"] == "Up"; }, mark))
        << editor.log();
    events = editor.events(mark);
    juce::StringArray keys;
    for (const auto& e : events)
        if (is(e, "key"))
            keys.add(e["keysym"].toString());
    EXPECT_EQ(keys, juce::StringArray({"space", "Up"}));
    EXPECT_EQ(editCalls(events), juce::StringArray());

    EXPECT_TRUE(editor.close()) << editor.log();
    EXPECT_EQ(assertionLines(editor.log()), juce::StringArray());
}
