/*
 * Turns mouse, wheel, keyboard and screen reader input into changes of one knob, each wrapped in a
 * gesture that listeners see begin and end. Drags and wheel moves keep their own position from 0
 * to 1, which gathers movements too small to reach the next legal value. Keys and accessibility go
 * through setValueAsGesture(), which opens and closes a gesture around a single change. Only one
 * gesture may be open at a time, so a press or a single change first ends a wheel gesture, and the
 * wheel is ignored while a button is down.
 */
#include "editor/KnobSlider.h"

#include "editor/ParameterText.h"

#include <cmath>

namespace vesk::gui
{
namespace
{
// What a screen reader gets: the knob as a slider with its title, its value text with the unit,
// its range, and its menu.
class KnobAccessibility : public juce::AccessibilityHandler
{
public:
    explicit KnobAccessibility(KnobSlider& k)
        : juce::AccessibilityHandler(k, juce::AccessibilityRole::slider, actionsFor(k),
                                     Interfaces{std::make_unique<Value>(k)}),
          knob(k)
    {
    }

    // Read from the knob itself, so the help stays available when EditorTooltips is switched off.
    juce::String getHelp() const override { return knob.getTooltip(); }

private:
    static juce::AccessibilityActions actionsFor(KnobSlider& knob)
    {
        // The callback is looked up when the action runs, so it may be set or replaced after this
        // handler was made.
        return juce::AccessibilityActions().addAction(juce::AccessibilityActionType::showMenu,
                                                      [&knob]
                                                      {
                                                          if (knob.onContextMenu)
                                                              knob.onContextMenu();
                                                      });
    }

    class Value : public juce::AccessibilityValueInterface
    {
    public:
        explicit Value(KnobSlider& k) : knob(k) {}

        bool isReadOnly() const override { return false; }
        double getCurrentValue() const override { return knob.getValue(); }
        // Goes the same way as a key press, so a screen reader's change is made legal and arrives
        // as a complete gesture.
        void setValue(double newValue) override { knob.setValueAsGesture(newValue); }
        juce::String getCurrentValueAsString() const override
        {
            return knob.getTextFromValue(knob.getValue());
        }
        void setValueAsString(const juce::String& text) override { setValue(knob.getValueFromText(text)); }
        AccessibleValueRange getRange() const override
        {
            // A continuous knob has an interval of 0, which is no usable step; it reports the
            // fraction keyStep of its range instead, so a range of 0 to 200 gives 200 * keyStep.
            const double interval = knob.getInterval();
            return {{knob.getMinimum(), knob.getMaximum()},
                    interval > 0.0 ? interval
                                   : (knob.getMaximum() - knob.getMinimum()) * KnobSlider::keyStep};
        }

    private:
        KnobSlider& knob;
    };

    KnobSlider& knob;
};
} // namespace

KnobSlider::KnobSlider()
{
    setWantsKeyboardFocus(true);
    // The framework's speed-dependent mode (Ctrl) goes: a slow move must always move the knob.
    setVelocityModeParameters(1.0, 1, 0.0, false);
}

KnobSlider::~KnobSlider()
{
    stopTimer();
}

// The value is made legal before the comparison, so a request that lands on the current value
// opens no gesture at all. An open wheel gesture is ended even then.
void KnobSlider::setValueAsGesture(double newValue, bool isReset)
{
    finishWheelGesture();
    const double target = legal(newValue);
    if (target == getValue())
        return;
    // Set before the notification below opens the gesture, so that whoever hears the start can
    // already tell a reset from a change.
    resetGesture = isReset;
    const ScopedDragNotification gesture(*this);
    setByUser(target);
}

void KnobSlider::setByUser(double v)
{
    // Synchronous, so the listeners have dealt with the value before onUserValue runs.
    setValue(v, juce::sendNotificationSync);
    // The value given, not the slider's: the attachment has set that back to what the parameter
    // made of it.
    if (onUserValue)
        onUserValue(v);
}

// Limits a value to the slider's range, then snaps it to what the parameter's own range allows.
// Callers compare the result with getValue() to see whether anything would change.
double KnobSlider::legal(double v) const
{
    v = juce::jlimit(getMinimum(), getMaximum(), v);
    if (parameter != nullptr)
        return static_cast<double>(parameter->getNormalisableRange().snapToLegalValue(static_cast<float>(v)));
    return v;
}

// Makes sure a wheel notch moves a stepped knob by at least one step. With an interval of 1, going
// from 5 to 5 with direction 1 gives 6; at the maximum legal() brings it back to `from`, so
// nothing changes. Continuous knobs keep `to` as it is.
double KnobSlider::nudged(double from, double to, int direction) const
{
    const double interval = getInterval();
    if (interval <= 0.0 || direction == 0 || std::abs(to - from) >= interval * 0.5)
        return to;
    return legal(from + interval * direction);
}

void KnobSlider::step(int steps, bool fine)
{
    if (steps == 0)
        return;
    const double from = getValue();
    const double interval = getInterval();
    double to;
    // With an interval of 1, ten steps down move the value by -10, or by -1 when fine. The result
    // may leave the range here, as setValueAsGesture() limits it.
    if (interval > 0.0)
    {
        // One value of a stepped knob is its step; a tenth of one rounds up to one.
        const int values = fine ? juce::jmax(1, std::abs(steps) / 10) : std::abs(steps);
        to = from + interval * values * (steps > 0 ? 1 : -1);
    }
    else
    {
        // Steps are taken along the knob's travel and not in its value, so on a skewed range each
        // one turns the knob equally far.
        const double position = valueToProportionOfLength(from) + keyStep * steps * (fine ? fineFactor : 1.0);
        to = proportionOfLengthToValue(juce::jlimit(0.0, 1.0, position));
    }
    setValueAsGesture(to);
}

// Slider's own mouseDown() is not called: `pressed` decides whether mouseDrag() acts, and it is
// set only on the last path, after the menu, reset and repeated click cases have returned.
void KnobSlider::mouseDown(const juce::MouseEvent& e)
{
    finishWheelGesture();
    if (!isEnabled())
        return;
    if (e.mods.isPopupMenu())
    {
        if (onContextMenu)
            onContextMenu();
        return;
    }
    if (e.mods.isCommandDown() || e.mods.isAltDown())
    {
        resetToDefault();
        return;
    }
    if (e.getNumberOfClicks() > 1)
        return; // the double-click that follows resets

    // The drag runs from this unsnapped position; starting each move from the snapped value would
    // lose movements smaller than a step.
    dragPosition = valueToProportionOfLength(getValue());
    lastDragPoint = e.position;
    pressed = true;
}

void KnobSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (!pressed)
        return;
    // Right and up raise the value, whichever way the pointer goes; a Shift press mid-drag only
    // changes the pace from there on.
    const float moved = (e.position.x - lastDragPoint.x) + (lastDragPoint.y - e.position.y);
    lastDragPoint = e.position;
    const double pace = e.mods.isShiftDown() ? fineFactor : 1.0;
    // With a sensitivity of 250, moving 10 right and 5 up adds 15 / 250 = 0.06 of the travel, or
    // that times fineFactor with Shift.
    dragPosition = juce::jlimit(0.0, 1.0, dragPosition + moved * pace / getMouseDragSensitivity());
    const double target = legal(proportionOfLengthToValue(dragPosition));
    if (target == getValue())
        return;
    // The gesture begins with the first change: a click that moves nothing tells the host nothing.
    if (!dragging)
    {
        resetGesture = false;
        dragging.emplace(*this);
    }
    setByUser(target);
}

void KnobSlider::mouseUp(const juce::MouseEvent&)
{
    pressed = false;
    // Destroying the notification sends the gesture's end; after a click that changed nothing
    // there is none to destroy.
    dragging.reset();
}

void KnobSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    if (isEnabled() && isDoubleClickReturnEnabled())
        resetToDefault();
}

void KnobSlider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!isEnabled() || !isScrollWheelEnabled())
    {
        // Component's version passes the event to the parent, so a knob that ignores the wheel
        // does not swallow it.
        Component::mouseWheelMove(e, wheel);
        return;
    }
    if (e.mods.isAnyMouseButtonDown() || pressed)
        return;

    // The axis that moved further counts, with the horizontal one negated: deltaX 0.2 and deltaY
    // 0.1 give -0.2, or 0.2 when the wheel is reversed.
    const float amount = (std::abs(wheel.deltaX) > std::abs(wheel.deltaY) ? -wheel.deltaX : wheel.deltaY) *
                         (wheel.isReversed ? -1.0f : 1.0f);
    if (amount == 0.0f)
        return;

    // The first movement opens the gesture and takes the position from the value; later ones add
    // to that position until the gesture ends.
    if (!wheeling)
    {
        wheelPosition = valueToProportionOfLength(getValue());
        resetGesture = false;
        wheeling.emplace(*this);
    }
    const double pace = e.mods.isShiftDown() ? fineFactor : 1.0;
    wheelPosition = juce::jlimit(0.0, 1.0, wheelPosition + amount * wheelStep * pace);
    const double from = getValue();
    double to = legal(proportionOfLengthToValue(wheelPosition));
    // Notched wheels only: a smooth one sends many small amounts, which must add up in
    // wheelPosition and not each force a step.
    if (!wheel.isSmooth)
    {
        to = nudged(from, to, amount > 0.0f ? 1 : -1);
        // The position follows a forced step, so the next notch counts from the value now shown.
        if (to != from && getInterval() > 0.0)
            wheelPosition = valueToProportionOfLength(to);
    }
    if (to != from)
        setByUser(to);
    // Each movement restarts the countdown, so the gesture closes wheelRestMs after the last one,
    // in timerCallback().
    startTimer(wheelRestMs);
}

void KnobSlider::finishWheelGesture()
{
    stopTimer();
    wheeling.reset();
}

// Ends whatever is open, as the editor needs before undo, redo or giving the focus back. Clearing
// `pressed` makes the rest of a held drag do nothing until the next press.
void KnobSlider::finishGesture()
{
    finishWheelGesture();
    pressed = false;
    dragging.reset();
}

void KnobSlider::timerCallback()
{
    finishWheelGesture();
}

// Returning false lets the key travel up to DelayEditor::keyPressed(), which handles its shortcuts
// and offers the rest to the host. Return goes that way too when onTypeRequest is not set.
bool KnobSlider::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
        return false; // the editor's shortcuts, or the host's
    const bool fine = mods.isShiftDown();

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        step(1, fine);
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        step(-1, fine);
    else if (code == juce::KeyPress::pageUpKey)
        step(10, fine);
    else if (code == juce::KeyPress::pageDownKey)
        step(-10, fine);
    else if (code == juce::KeyPress::homeKey)
        setValueAsGesture(getMinimum());
    else if (code == juce::KeyPress::endKey)
        setValueAsGesture(getMaximum());
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        resetToDefault();
    else if (code == juce::KeyPress::returnKey && onTypeRequest)
        onTypeRequest();
    else
        return false;
    return true;
}

void KnobSlider::focusGained(FocusChangeType)
{
    repaint(); // the focus mark
}

void KnobSlider::focusLost(FocusChangeType)
{
    // A drag is left open here; mouseUp() or finishGesture() closes it.
    finishWheelGesture();
    repaint();
}

juce::String KnobSlider::getTextFromValue(double v)
{
    if (parameter == nullptr)
        return juce::Slider::getTextFromValue(v);
    // The slider holds the plain value, while ParameterText::of() is given the parameter's 0 to 1
    // form.
    return ParameterText::of(*parameter, parameter->convertTo0to1(static_cast<float>(v)));
}

double KnobSlider::getValueFromText(const juce::String& text)
{
    if (parameter != nullptr)
        if (const auto plain = ParameterText::read(*parameter, text))
            return *plain;
    return getValue(); // not a value: nothing changes
}

std::unique_ptr<juce::AccessibilityHandler> KnobSlider::createAccessibilityHandler()
{
    return std::make_unique<KnobAccessibility>(*this);
}
} // namespace vesk::gui
