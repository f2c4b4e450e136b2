/*
 * Builds the editor's window and ties its controls to the processor's parameters. Knobs are bound
 * through slider attachments, while switches read the parameter's value directly and write through
 * the edit history, so a click becomes one undo step. TIME is the special case: attachTimeKnob
 * binds it to one of two parameters depending on SYNC, and setSwitch calls it again when SYNC
 * changes. The constructor wires everything and starts the clock last; the destructor stops the
 * clock first. What depends on a real window, the renderer and the fit to the display, waits for
 * parentHierarchyChanged.
 */
#include "editor/DelayEditor.h"

#include "editor/EditorLayout.h"
#include "engine/DelayProcessor.h"
#include "look/DevicePixelCache.h"

namespace vesk::gui
{
namespace
{
// One knob's fixed data, which setUpKnob copies into its Knob. A row's index is also the index
// into knobs and readouts, and the code treats index 0 as TIME, so that row must stay first.
struct KnobRow
{
    const char* paramId;
    const char* label;
    const char* tooltip;
    float centreX, centreY, radius;
    bool big;
};

// Index 0 is TIME; paint, layout and the readouts walk the knobs in this order.
const KnobRow knobTable[DelayEditor::numKnobs] = {
    {"time", "TIME", "Delay time: note values locked to the tempo (SYNC) or free milliseconds", 420, 510, 52,
     true},
    {"offset", "OFFSET", "Right channel later or earlier than the left", 74, 548, 20, false},
    {"feedback", "FEEDBACK", "How many repeats", 562, 478, 26, true},
    {"mix", "MIX", "Level of the echoes", 562, 574, 17, false},
    {"drive", "DRIVE", "Tape saturation on the repeats", 174, 548, 20, false},
    {"mod", "MOD", "Wow and flutter: the echoes wobble like old tape", 274, 548, 20, false},
    {"lowcut", "LOW CUT", "Each repeat gets thinner", 673, 548, 20, false},
    {"highcut", "HIGH CUT", "Each repeat gets darker", 748, 548, 20, false},
    {"duck", "DUCK", "Echoes step aside while you play and come back in the gaps", 823, 548, 20, false},
    {"width", "WIDTH", "Stereo width of the echoes", 898, 548, 20, false},
};

constexpr float rotaryStart = 3.9269910f; // 5 pi / 4: a 270-degree sweep, the gap at the bottom
// Angles run clockwise from the top, so this is 135 degrees plus a full turn. Without the extra
// turn the end would be smaller than the start at 225 degrees.
constexpr float rotaryEnd = 8.6393800f;   // 11 pi / 4

// A parameter's default in its own units, snapped to a legal value.
double defaultValueOf(const juce::RangedAudioParameter& p)
{
    return p.getNormalisableRange().snapToLegalValue(engine::plainDefault(p));
}
} // namespace

// Later children lie above earlier ones, so the order of the add calls is the stacking order: echo
// display, readouts, knobs, plaque, and near the end the value field and the panels that must
// cover the rest.
DelayEditor::DelayEditor(engine::DelayProcessor& owner)
    : juce::AudioProcessorEditor(owner), delayProcessor(owner), settingsPanel(owner)
{
    setLookAndFeel(&panelLook);
    // An opaque component promises to fill its whole area, since nothing behind it gets painted.
    setOpaque(true);
    backdrop.setCoveredBand(EditorLayout::screenArea.getY(), EditorLayout::screenArea.getBottom());

    // The live parts lie under the knobs and the plaque, each painted into a cache of its own
    // (the echo display keeps its own layers).
    addAndMakeVisible(echoDisplay);
    // Added without being made visible; the bar shows itself once it is given a problem.
    addChildComponent(audioStatusBar);
    audioStatusBar.onOpenSettings = [this]
    {
        // Checked at the click, because the status is set after construction and can be taken away
        // again.
        if (audioStatus != nullptr)
            audioStatus->openAudioSettings();
    };
    for (juce::Component* part :
         {static_cast<juce::Component*>(&inputMeterView), static_cast<juce::Component*>(&outputMeterView),
          static_cast<juce::Component*>(&tapeDiagram), static_cast<juce::Component*>(&filterCurve)})
    {
        addAndMakeVisible(*part);
        DevicePixelCache::attach(*part);
    }
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& row = knobTable[i];
        // FEEDBACK and TIME are big rows, MIX gets its own style, and the other knobs get a
        // caption. The id is wrapped in a String so that the text is compared, not the pointers.
        const auto style =
            row.big ? ValueReadout::Style::big
                    : (juce::String(row.paramId) == engine::ParameterIds::mix ? ValueReadout::Style::mixLine
                                                                              : ValueReadout::Style::caption);
        readouts[i] =
            std::make_unique<ValueReadout>(style, juce::Point<float>(row.centreX, row.centreY), row.radius);
        addAndMakeVisible(*readouts[i]);
        DevicePixelCache::attach(*readouts[i]);
    }

    // A second loop, because setUpKnob hooks into the knob's readout and binding a knob can fire
    // onValueChange, which refreshes the readouts. They must exist before the first knob is bound.
    for (size_t i = 0; i < knobs.size(); ++i)
        setUpKnob(i);
    attachTimeKnob();

    plaque.items = {"SYNC", "PING-PONG", "DRY"};
    plaque.isOn = [this](int segment) { return isSwitchOn(segment); };
    plaque.onClick = [this](int segment) { toggleSwitch(segment); };
    plaque.onContextMenu = [this](int segment) { showSwitchMenu(segment); };
    plaque.onKey = [this](int segment, const juce::KeyPress& key) { return switchKey(segment, key); };
    plaque.setTooltip("SYNC: TIME in note values locked to the tempo, or free milliseconds.  "
                      "PING-PONG: echoes bounce left and right.  "
                      "DRY: the input in the output; off on a send, for the echoes alone");
    plaque.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(plaque);
    DevicePixelCache::attach(plaque);
    // Runs after the items are set, since it asks the plaque for the segment of each item.
    for (int segment = 0; segment < plaque.items.size(); ++segment)
        if (auto* s = plaque.getSegment(segment); s != nullptr && switchParameter(segment) != nullptr)
            s->setTitle(
                switchParameter(segment)->getName(64)); // "Sync", "Ping-Pong", "Dry" to a screen reader
    setUpTapControl();

    presetBar.setTooltip(
        "The preset: click for the presets and your own, the arrows for the previous and the next");
    presetBar.onPrevious = [this] { stepPreset(-1); };
    presetBar.onNext = [this] { stepPreset(1); };
    presetBar.onMenu = [this] { showPresetMenu(); };
    addAndMakeVisible(presetBar);
    DevicePixelCache::attach(presetBar);

    slotSwitch.items = {"A", "B"};
    slotSwitch.isOn = [this](int segment) { return segment == slotShown; };
    slotSwitch.onClick = [this](int segment) { selectSlot(segment); };
    slotSwitch.onKey = [this](int segment, const juce::KeyPress& key)
    {
        const int code = key.getKeyCode();
        // Keys with a modifier are refused, so that shortcuts can travel on to whoever handles
        // them.
        if (key.getModifiers().isAnyModifierKeyDown() ||
            (code != juce::KeyPress::returnKey && code != juce::KeyPress::spaceKey))
            return false;
        selectSlot(segment);
        return true;
    };
    slotSwitch.setTooltip("A/B: two sounds to compare; the other keeps its values while you edit this one");
    slotSwitch.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(slotSwitch);
    DevicePixelCache::attach(slotSwitch);
    for (int segment = 0; segment < slotSwitch.items.size(); ++segment)
        if (auto* s = slotSwitch.getSegment(segment))
            s->setTitle("Sound " + slotSwitch.items[segment]); // "Sound A", "Sound B" to a screen reader
    copyButton.setTooltip("Copy A to B, or B to A");
    copyButton.onClick = [this] { showCopyMenu(); };
    addAndMakeVisible(copyButton);

    logoButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    logoButton.setTooltip("Menu: settings, reset and about");
    logoButton.onClick = [this] { showLogoMenu(); };
    addAndMakeVisible(logoButton);

    addChildComponent(valueEntry);

    // The casts give the list a single pointer type, which the loop needs to deduce it. The panels
    // share one close action and start hidden.
    for (OverlayPanel* panel :
         {static_cast<OverlayPanel*>(&settingsPanel), static_cast<OverlayPanel*>(&aboutPanel),
          static_cast<OverlayPanel*>(&presetPanel)})
    {
        panel->onClose = [this] { hidePanels(); };
        addChildComponent(*panel);
    }
    settingsPanel.onSettingsChanged = [this] { applyMachineSettings(); };
    settingsPanel.windowFit = [this] { return windowFit(); };

    echoDisplay.getInfoBox().onDoubleClick = [this] { openValueEntry(0, true); };
    echoDisplay.getInfoBox().setTooltip("Double-click to type the delay time");

    echo.start(delayProcessor.onsetCount.load());

    setUpFocusOrder();
    setResizable(false, false);
    // Brings the window up to date once by hand, because no tick has run yet. The clock starts
    // after that, so a tick finds a finished editor.
    applyMachineSettings();
    followPublishedTimes();
    followGlow();
    refreshViews();
    refreshPresetViews();
    clock.start();
}

DelayEditor::~DelayEditor()
{
    // Stopped first, so that no tick runs while the rest is taken apart.
    clock.stop();
    // The window can outlive the editor and would keep a pointer to windowKeys. The SafePointer is
    // null if the window went first.
    if (keyWindow != nullptr)
        keyWindow->removeKeyListener(&windowKeys);
    valueEntry.cancel();
    // Ended while the attachments and the history can still take the end of the gesture.
    finishKnobGestures();
    for (auto& knob : knobs)
        knob.slider.setLookAndFeel(nullptr);
    // panelLook is a member and is destroyed before the component base class, which must not refer
    // to it any more.
    setLookAndFeel(nullptr);
}

void DelayEditor::setAudioStatus(AudioStatus* status)
{
    audioStatus = status;
    // A null status gives an empty line, which hides the bar, so the same call takes a status
    // away.
    audioStatusBar.show(audioStatus != nullptr ? audioStatus->problem() : juce::String());
}

// Copies the table row, wires the callbacks and binds the parameter. The callbacks capture the
// index, which stays valid because knobs is a fixed array.
void DelayEditor::setUpKnob(size_t index)
{
    const auto& row = knobTable[index];
    auto& knob = knobs[index];
    knob.paramId = row.paramId;
    knob.label = row.label;
    knob.centreX = row.centreX;
    knob.centreY = row.centreY;
    knob.radius = row.radius;
    knob.big = row.big;

    auto& slider = knob.slider;
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    // The last argument stops a drag at either end instead of letting it wrap from the maximum to
    // the minimum.
    slider.setRotaryParameters(rotaryStart, rotaryEnd, true);
    slider.setLookAndFeel(&knobLook);
    slider.setTooltip(row.tooltip);
    slider.getProperties().set("big", row.big);
    addAndMakeVisible(slider);
    DevicePixelCache::attach(slider);
    slider.onValueChange = [this] { refreshReadouts(); };
    // The attachment listens to the slider on its own and tells the host about the gesture; these
    // two callbacks serve the history.
    slider.onDragStart = [this, index] { beginKnobGesture(index); };
    slider.onDragEnd = [this] { delayProcessor.editHistory.endGesture(); };
    slider.onContextMenu = [this, index] { showKnobMenu(static_cast<int>(index)); };
    slider.onTypeRequest = [this, index] { openValueEntry(static_cast<int>(index)); };
    slider.onUserValue = [this, index](double v)
    {
        // Asked for at each call, because TIME's parameter changes with SYNC and is null while it
        // is being rebound.
        if (auto* parameter = knobs[index].slider.getParameter())
            delayProcessor.editHistory.hold(*parameter, static_cast<float>(v));
    };
    readouts[index]->onDoubleClick = [this, index] { openValueEntry(static_cast<int>(index)); };

    if (index == 0)
        return; // TIME is bound by attachTimeKnob

    auto& parameters = delayProcessor.parameters;
    knob.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
        parameters, knob.paramId, slider);
    if (auto* parameter = parameters.getParameter(knob.paramId))
    {
        slider.setParameter(parameter);
        slider.setTitle(parameter->getName(64));
        // The slider works in the parameter's own units, so it needs the plain default and not the
        // normalised one. Alt is the framework's modifier for resetting with a single click.
        slider.setDoubleClickReturnValue(true, defaultValueOf(*parameter), juce::ModifierKeys::altModifier);
        if (knob.paramId == engine::ParameterIds::offset)
            slider.getProperties().set("origin", 0.5);
    }
}

// Binds TIME to the parameter that fits the state of SYNC and remembers that state in syncShown.
// The title and the knob's paramId stay the same in both modes.
void DelayEditor::attachTimeKnob()
{
    syncShown = value(engine::ParameterIds::sync) > 0.5f;
    auto& knob = knobs[0];
    knob.slider.finishGesture(); // while the attachment still tells the host the gesture ended
    // The old attachment must go before the new one is made. A new one sets the slider's range and
    // value, and an old one still listening would write that change into the parameter being left.
    knob.attachment.reset();
    knob.slider.setParameter(nullptr);
    knob.slider.setTitle("Time");

    // In sync mode the knob steps through the note values, otherwise it turns over 1..2000 ms.
    const char* id = syncShown ? engine::ParameterIds::time : engine::ParameterIds::timems;
    auto& parameters = delayProcessor.parameters;
    if (auto* parameter = parameters.getParameter(id))
    {
        knob.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
            parameters, id, knob.slider);
        knob.slider.setParameter(parameter);
        knob.slider.setDoubleClickReturnValue(true, defaultValueOf(*parameter),
                                              juce::ModifierKeys::altModifier);
    }
    refreshReadouts();
}

// Segments 0 to 2 are switches; a segment such as -1 or 3 counts as off.
bool DelayEditor::isSwitchOn(int segment) const
{
    return juce::isPositiveAndBelow(segment, static_cast<int>(switchIds.size())) &&
           value(switchIds[static_cast<size_t>(segment)]) > 0.5f;
}

juce::RangedAudioParameter* DelayEditor::switchParameter(int segment) const
{
    return juce::isPositiveAndBelow(segment, static_cast<int>(switchIds.size()))
               ? delayProcessor.parameters.getParameter(switchIds[static_cast<size_t>(segment)])
               : nullptr;
}

void DelayEditor::toggleSwitch(int segment)
{
    // Exactly 0.5 counts as off here, as it does in isSwitchOn and setSwitch, so a toggle from
    // there turns the switch on.
    if (auto* parameter = switchParameter(segment))
        setSwitch(segment, parameter->getValue() <= 0.5f);
}

void DelayEditor::setSwitch(int segment, bool on)
{
    // One gesture to the host and one step in the history; nothing when it is already so.
    auto* parameter = switchParameter(segment);
    if (parameter == nullptr || (parameter->getValue() > 0.5f) == on)
        return;
    // Closes a knob's open gesture before the switch makes its own step, so that the two stay
    // separate in the history.
    finishKnobGestures();
    delayProcessor.editHistory.perform("Turn " + parameter->getName(64) + (on ? " on" : " off"),
                                       {{parameter, on ? 1.0f : 0.0f}});
    // Segment 0 is SYNC, which decides what TIME is bound to.
    if (segment == 0)
        attachTimeKnob(); // at once, without waiting for the next tick
    refreshViews();
}

// True means the key was used. That holds for the up key on a switch that is already on too:
// setSwitch changes nothing, but the key does not travel on. Shift is not checked, so it makes no
// difference.
bool DelayEditor::switchKey(int segment, const juce::KeyPress& key)
{
    auto* parameter = switchParameter(segment);
    const auto mods = key.getModifiers();
    if (parameter == nullptr || mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    // The knobs' keys, for a switch: up and End turn it on, down and Home off.
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey)
        toggleSwitch(segment);
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey ||
             code == juce::KeyPress::pageUpKey || code == juce::KeyPress::endKey)
        setSwitch(segment, true);
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey ||
             code == juce::KeyPress::pageDownKey || code == juce::KeyPress::homeKey)
        setSwitch(segment, false);
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        setSwitch(segment, parameter->getDefaultValue() > 0.5f);
    else
        return false;
    return true;
}

// The framework calls this for a change anywhere above the editor, possibly before there is a
// window. The two flags let the renderer choice and the size fit happen once, while the key
// listener is looked at each time because the window may be another one.
void DelayEditor::parentHierarchyChanged()
{
    if (!rendererChosen)
        rendererChosen = chooseRenderer();
    watchWindowKeys();
    // Made before it was on screen, the size was fitted to the main display.
    if (!fittedOnScreen && getPeer() != nullptr)
    {
        // Set before applyScale, so that a hierarchy change during the resize cannot start a
        // second fit.
        fittedOnScreen = true;
        applyScale();
    }
}

bool DelayEditor::chooseRenderer()
{
    // Where a platform offers several engines (Windows: software and Direct2D), take the first
    // that is not Direct2D; a single-engine platform is left as it is.
    auto* peer = getPeer();
    // False means not decided yet, and parentHierarchyChanged tries again at its next call.
    if (peer == nullptr)
        return false;

    const auto engines = peer->getAvailableRenderingEngines();
    for (int i = 0; i < engines.size(); ++i)
        if (!engines[i].contains("Direct2D"))
        {
            // With two engines where the second is Direct2D, index 0 is chosen. With a single
            // engine nothing is set, and the result is still true because there is nothing left to
            // decide.
            if (engines.size() > 1)
                peer->setCurrentRenderingEngine(i);
            break;
        }
    return true;
}

// Gives the value in the parameter's own units, not normalised, read from the atomic that the
// parameter tree keeps. An unknown id reads as 0, which makes a switch look off.
float DelayEditor::value(const char* paramId) const
{
    if (const auto* raw = delayProcessor.parameters.getRawParameterValue(paramId))
        return raw->load();
    return 0.0f;
}
} // namespace vesk::gui
