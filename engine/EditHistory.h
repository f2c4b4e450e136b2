#pragma once

#include "engine/PlainValues.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <optional>
#include <vector>

namespace vesk::engine
{
// The undo history of one plug-in instance: every edit a user makes in the editor is one step,
// named for the "Undo ..." and "Redo ..." items. It lives with the processor, so it survives
// closing and reopening the editor. Only the editor adds steps: a host's automation or a loaded
// state never enters it. Message thread only; nothing of it runs on the audio thread.
//
// Steps come in two kinds. `perform` sets the parameters itself (a reset, a switch, a preset).
// `beginGesture` / `endGesture` frame an edit whose values reach the parameters some other way
// (a knob's drag through its attachment) and keep what the named parameters did in between.
// Undoing or redoing a step sets its parameters back, each as one change gesture to the host.
//
// Every value the editor sets in the parameters' own units (a typed 375 ms, a default, what a
// step gives back) is held as it is given (PlainValues), here: the state saves it and a host
// that speaks those units is told it to the float, not as the normalised round trip moves it.
class EditHistory
{
public:
    // At least this many steps are kept; older ones are forgotten.
    static constexpr int capacity = 500;

    // One parameter's new value, normalised, and where it was given in the parameter's own
    // units, that value as given.
    struct Change
    {
        juce::RangedAudioParameter* parameter = nullptr;
        float value = 0.0f;
        std::optional<float> plain = std::nullopt;

        // `plain` in the parameter's own units.
        static Change toPlain(juce::RangedAudioParameter& p, float plain)
        {
            return {&p, p.convertTo0to1(plain), plain};
        }
    };

    // `held`: where the instance keeps its values in their own units.
    explicit EditHistory(PlainValues& held);

    // Sets each parameter as one change gesture to the host (begin, value, end), in the order
    // given, and keeps one step named `what` for the values that changed. Returns whether any did.
    // A step of the same `run` as the step kept last (not 0: the taps of one beat) joins it, so
    // that one undo takes them all back.
    bool perform(const juce::String& what, const std::vector<Change>& changes, int run = 0);

    // A step on what is not a parameter (VESK's own tempo), done already: `undo` puts it back as
    // it was before, `redo` as it is now. `run` as for `perform`.
    void keep(const juce::String& what, std::function<void()> undo, std::function<void()> redo, int run = 0);

    // Notes the parameters' values; `endGesture` keeps what changed since as one step. A gesture
    // still open is ended first.
    void beginGesture(const juce::String& what, std::vector<juce::RangedAudioParameter*> parameters);
    // A value the editor has just given `parameter` in its own units, by a way of its own (a
    // knob's drag, a typed value): held as given.
    void hold(const juce::RangedAudioParameter& parameter, float plain);
    void endGesture();

    // State beside the parameters that a step changed (the preset a sound came from, the A/B
    // slots): undoing the step calls `undo` after setting the parameters back, redoing it `redo`
    // after setting them again.
    struct Beside
    {
        std::function<void()> undo, redo;
    };
    // Ends the open gesture as a step that also changed that state: kept even when no parameter
    // changed.
    void endGesture(Beside beside);
    bool isInGesture() const noexcept { return open.has_value(); }

    bool canUndo() const { return manager.canUndo(); }
    bool canRedo() const { return manager.canRedo(); }
    bool undo();
    bool redo();

    // The name of the step that undo or redo would take back or do again; empty when none.
    juce::String undoName() const;
    juce::String redoName() const;

    void clear();

    // Tells listeners (an open menu, the editor) that the history changed, asynchronously.
    juce::ChangeBroadcaster& changes() { return manager; }

private:
    // A parameter's value before and after a step: normalised, and in its own units as held.
    struct Value
    {
        juce::RangedAudioParameter* parameter;
        float before, after;
        float plainBefore, plainAfter;

        bool changed() const noexcept { return after != before || plainAfter != plainBefore; }
    };
    class Step;

    // Sets `normalised` as one change gesture to the host, then holds `plain` where given.
    void apply(juce::RangedAudioParameter& parameter, float normalised, std::optional<float> plain);
    float heldValue(const juce::RangedAudioParameter& parameter) const;
    void keep(const juce::String& what, std::vector<Value> values, Beside beside = {}, int run = 0);
    // A new transaction, unless this step continues the run of the last one.
    void startStep(const juce::String& what, int run);

    PlainValues& plainValues;
    juce::UndoManager manager;

    struct OpenGesture
    {
        juce::String what;
        std::vector<Value> values;
    };
    std::optional<OpenGesture> open;
    int lastRun = 0; // the run of the step kept last, while nothing came after it

    JUCE_DECLARE_NON_COPYABLE(EditHistory)
};
} // namespace vesk::engine
