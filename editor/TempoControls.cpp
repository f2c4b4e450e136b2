// DelayEditor: VESK's own tempo, for when no host tempo arrives. TAP takes the beat from taps (with
// SYNC off it sets the free delay time instead), the echo display's tempo line takes a typed one,
// and TAP's right-click menu offers both and the way back to the fallback tempo.
#include "editor/DelayEditor.h"

#include "editor/EchoInfoBox.h"
#include "engine/DelayProcessor.h"
#include "engine/ValueTexts.h"
#include "look/DevicePixelCache.h"

#include <cmath>

namespace vesk::gui
{
namespace
{
constexpr double litSeconds = 0.12;

double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

// Rounds to a tenth first and drops a zero decimal: 97.46 gives "97.5", 120.04 gives "120".
juce::String bpmText(float bpm)
{
    const double tenths = std::round(static_cast<double>(bpm) * 10.0) / 10.0;
    return tenths == std::floor(tenths) ? juce::String(static_cast<int>(tenths)) : juce::String(tenths, 1);
}
} // namespace

// Connects the plaque and the information box to this editor's handlers. The light and tap() both
// read tapClock, so tapLitUntil is compared on the same time base it was set from.
void DelayEditor::setUpTapControl()
{
    tapPlaque.items = {"TAP"};
    tapPlaque.momentary = true;
    tapClock = nowSeconds;
    // The light is worked out from the clock whenever it is asked for, so nothing switches it off
    // by itself; tap() schedules the refresh that shows it dark again.
    tapPlaque.isOn = [this](int) { return tapClock() < tapLitUntil; };
    tapPlaque.onClick = [this](int) { tap(); };
    tapPlaque.onContextMenu = [this](int) { showTapMenu(); };
    tapPlaque.onKey = [this](int, const juce::KeyPress& key) { return tapKey(key); };
    tapPlaque.setTooltip("TAP: tap the beat a few times. With SYNC on it sets VESK's own tempo, for where no "
                         "host tempo arrives (a host's tempo wins); with SYNC off it sets the free time");
    tapPlaque.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(tapPlaque);
    DevicePixelCache::attach(tapPlaque);
    if (auto* segment = tapPlaque.getSegment(0))
        segment->setTitle("Tap tempo");

    echoDisplay.getInfoBox().onTempoDoubleClick = [this]
    {
        // The tempo entry opens only while VESK's own tempo can take effect, under the same
        // condition as the menu's typing item. Otherwise the double-click opens a value entry
        // instead.
        if (syncShown && !tempoIsTheHosts())
            openTempoEntry();
        else
            openValueEntry(0, true);
    };
    echoDisplay.getInfoBox().setTooltip(
        "Double-click the delay time to type it, or the tempo to type VESK's own");
}

void DelayEditor::tap()
{
    finishKnobGestures();
    const double now = tapClock();
    tapLitUntil = now + litSeconds;
    tapPlaque.refresh();
    // This runs about 20 ms after the light's 120 ms are over, so isOn already answers false. If
    // another tap came meanwhile, the plaque stays lit and that tap's own callback darkens it. The
    // safe pointer covers an editor closed before the callback runs.
    juce::Timer::callAfterDelay(static_cast<int>(litSeconds * 1000.0) + 20,
                                [safe = juce::Component::SafePointer<Plaque>(&tapPlaque)]
                                {
                                    if (safe != nullptr)
                                        safe->refresh();
                                });

    // The first tap after a pause starts a run; the taps of one run are one step.
    const auto beat = delayProcessor.tapTempo.tap(now);
    // A tap that yields no beat only advances the run number. The taps after it pass that same
    // number to the history, until a tap again yields no beat.
    if (!beat)
    {
        ++tapRun;
        return;
    }
    // One beat feeds either target: a tempo with SYNC on, or milliseconds with SYNC off. The
    // latter are snapped to the parameter's range and step before they enter the history.
    if (syncShown)
        setOwnTempo({static_cast<float>(engine::TapTempo::bpmFor(*beat)), engine::OwnTempo::Source::tapped},
                    "Tap the tempo", tapRun);
    else if (auto* timems = delayProcessor.parameters.getParameter(engine::ParameterIds::timems))
        delayProcessor.editHistory.perform(
            "Tap the delay time",
            {engine::EditHistory::Change::toPlain(
                *timems, timems->getNormalisableRange().snapToLegalValue(
                             static_cast<float>(engine::TapTempo::millisecondsFor(*beat))))},
            tapRun);
    refreshViews();
}

// Taps, typed tempos and the way back to the fallback all pass through here, which keeps the
// change, its undo and the views together. Choosing what is already set adds no history step.
void DelayEditor::setOwnTempo(const engine::OwnTempo::Choice& choice, const juce::String& what, int run)
{
    auto& tempo = delayProcessor.ownTempo;
    const auto before = tempo.get();
    if (choice == before)
        return;
    tempo.restore(choice);
    // The new choice is already in place, so the history is only given the ways back and forth.
    // Both lambdas hold the processor's tempo and copies of the choices, not this editor, so they
    // still work after the editor closes.
    delayProcessor.editHistory.keep(
        what, [&tempo, before] { tempo.restore(before); }, [&tempo, choice] { tempo.restore(choice); }, run);
    refreshViews();
}

void DelayEditor::openTempoEntry()
{
    finishKnobGestures();
    const auto area = EchoInfoBox::tempoLineArea().withSizeKeepingCentre(110.0f, 22.0f);
    valueEntry.open(area.getSmallestIntegerContainer(), bpmText(bpmShown),
                    [this](const juce::String& text)
                    {
                        // A tempo as a host may give one: "120", "97.5 BPM".
                        const auto bpm = engine::ValueTexts::fromText(text, "BPM");
                        // Text that gives no number, or a tempo that isUsable refuses, returns
                        // false before the tempo or the history is touched.
                        if (!bpm || !engine::OwnTempo::isUsable(*bpm))
                            return false;
                        setOwnTempo({*bpm, engine::OwnTempo::Source::typed},
                                    "Set the tempo to " + bpmText(*bpm) + " BPM");
                        return true;
                    });
}

// Returns true only for keys it acts on. Combinations with command, control or alt are declined
// first, so a shortcut that includes Return or Delete neither taps nor clears the tempo.
bool DelayEditor::tapKey(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey)
        tap();
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        setOwnTempo({}, "Forget the tempo");
    else
        return false;
    return true;
}

void DelayEditor::showTapMenu()
{
    finishKnobGestures();
    const auto own = delayProcessor.ownTempo.get();
    juce::PopupMenu menu;
    menu.addSectionHeader(
        "Tempo   " +
        (own.source == engine::OwnTempo::Source::none ? juce::String("150 BPM") : bpmText(own.bpm) + " BPM") +
        (tempoIsTheHosts() ? "   (the host's in use)" : ""));
    // Stays in the menu but is disabled with SYNC off or while the host's tempo is in use.
    menu.addItem("Type a tempo...", syncShown && !tempoIsTheHosts(), false, [this] { openTempoEntry(); });
    menu.addItem("Back to 150 BPM", own.source != engine::OwnTempo::Source::none, false,
                 [this] { setOwnTempo({}, "Forget the tempo"); });
    menu.setLookAndFeel(&panelLook);
    auto options = juce::PopupMenu::Options().withParentComponent(this);
    const auto pointer = juce::Desktop::getMousePosition();
    // With the pointer over the plaque the menu opens at the pointer, using a one-pixel target.
    // Otherwise, as when it is called up from the keyboard, it is placed against the plaque.
    options = tapPlaque.getScreenBounds().contains(pointer)
                  ? options.withTargetScreenArea({pointer.x, pointer.y, 1, 1})
                  : options.withTargetComponent(&tapPlaque);
    // Returns at once; the chosen item's action runs later, so the tempo has not changed yet when
    // this method ends.
    menu.showMenuAsync(options);
}
} // namespace vesk::gui
