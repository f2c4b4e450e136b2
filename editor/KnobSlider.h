#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace vesk::gui
{
// A rotary knob as musicians handle it. A drag up or right raises it (about 250 units for the
// whole travel); with Shift a drag or the wheel moves a tenth as far. Double-click, Ctrl+click
// (Cmd+click on macOS) or Alt+click resets it, the right button asks for its menu. It takes the
// keyboard focus on a click and with Tab: the arrows move it by a step (1 % of the travel, or one
// value of a stepped knob), Shift a tenth of one, Page Up/Down ten, Home and End to the ends,
// Delete or Backspace to the default, Return asks to type a value. Other keys go to the parent.
//
// Every action reaches the host as one change gesture (begin, values, end): a drag, a burst of
// wheel moves (it ends when the wheel rests), a reset, a key press, a typed value.
class KnobSlider : public juce::Slider, private juce::Timer
{
public:
    static constexpr double fineFactor = 0.1;
    static constexpr double keyStep = 0.01;   // of the travel
    static constexpr double wheelStep = 0.15; // of the travel per unit of wheel movement
    static constexpr int wheelRestMs = 400;   // a wheel burst ends after this long at rest

    KnobSlider();
    ~KnobSlider() override;

    // The parameter the knob is bound to, for its texts (with the unit) and its typed values.
    void setParameter(juce::RangedAudioParameter* p) { parameter = p; }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    // Every gesture begins with the slider's onDragStart, before any value moves, and ends with
    // its onDragEnd.
    std::function<void()> onContextMenu; // the right button, or a screen reader's menu action
    std::function<void()> onTypeRequest; // Return: type a value
    // After each value the user gives the knob (a drag, the wheel, a key, a reset, a typed value,
    // a screen reader's), inside its gesture, with the value in the parameter's own units.
    std::function<void(double)> onUserValue;

    // Whether the gesture in progress is a return to the default.
    bool isResetGesture() const noexcept { return resetGesture; }

    // Moves to `newValue` (snapped to the knob's values) as one gesture; nothing when it is there.
    void setValueAsGesture(double newValue, bool isReset = false);
    void resetToDefault() { setValueAsGesture(getDoubleClickReturnValue(), true); }

    // Moves by `steps` key steps as one gesture, a tenth of that when `fine`.
    void step(int steps, bool fine);

    // Ends a burst of wheel moves now rather than when the wheel rests.
    void finishWheelGesture();
    // Ends any gesture in progress, a drag included (the rest of that drag moves nothing).
    void finishGesture();
    bool isInGesture() const noexcept { return pressed || dragging.has_value() || wheeling.has_value(); }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

    // The parameter's text with its unit ("40.0 %"), and typed text read as the host reads it.
    juce::String getTextFromValue(double value) override;
    double getValueFromText(const juce::String& text) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void timerCallback() override;

    // Sets `v` (one of the knob's values) as the user's, telling onUserValue.
    void setByUser(double v);
    // Within the range, on one of the parameter's values.
    double legal(double v) const;
    // A knob with an interval (TIME in sync mode) moves at least one value per key or wheel notch.
    double nudged(double from, double to, int direction) const;

    juce::RangedAudioParameter* parameter = nullptr;
    std::optional<ScopedDragNotification> dragging, wheeling;
    double dragPosition = 0.0; // of the travel, before snapping: slow moves add up
    juce::Point<float> lastDragPoint;
    bool pressed = false;
    double wheelPosition = 0.0;
    bool resetGesture = false;
};
} // namespace vesk::gui
