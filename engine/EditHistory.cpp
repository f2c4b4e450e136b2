/*
 * Turns parameter edits into undoable steps on a juce::UndoManager. Steps set directly and steps
 * framed by a gesture both end in the private keep, which drops a step without content, picks the
 * transaction and hands a Step to the manager. Values are recorded twice, normalised and in the
 * parameter's own units, and go back through apply. An open gesture is closed before another step
 * is kept, undone or redone, so steps stay in the order they were made.
 */
#include "engine/EditHistory.h"

#include <utility>

namespace vesk::engine
{
// One step: what its parameters held before and after. Its values are already in place when it
// is kept, so its first perform sets nothing.
class EditHistory::Step : public juce::UndoableAction
{
public:
    Step(EditHistory& h, std::vector<Value> v, Beside b)
        : history(h), values(std::move(v)), beside(std::move(b))
    {
    }

    bool perform() override
    {
        // UndoManager::perform runs an action as it takes it and discards one that returns false,
        // so this first call reports success without touching a parameter.
        if (std::exchange(skipPerform, false))
            return true;
        for (const auto& v : values)
            history.apply(*v.parameter, v.after, v.plainAfter);
        if (beside.redo)
            beside.redo();
        return true;
    }

    bool undo() override
    {
        // Backwards, because one parameter may appear twice: after 0.2 to 0.5 and 0.5 to 0.8, this
        // order ends at 0.2, while forwards would end at 0.5.
        for (auto v = values.rbegin(); v != values.rend(); ++v)
            history.apply(*v->parameter, v->before, v->plainBefore);
        if (beside.undo)
            beside.undo();
        return true;
    }

    int getSizeInUnits() override { return 1; }

private:
    EditHistory& history;
    std::vector<Value> values;
    Beside beside;
    bool skipPerform = true;
};

EditHistory::EditHistory(PlainValues& held) : plainValues(held)
{
    // Kept by count: no step is ever dropped while fewer than `capacity` are held.
    manager.setMaxNumberOfStoredUnits(0, capacity);
}

void EditHistory::apply(juce::RangedAudioParameter& parameter, float normalised, std::optional<float> plain)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(normalised);
    parameter.endChangeGesture();
    if (plain)
        hold(parameter, *plain);
}

void EditHistory::hold(const juce::RangedAudioParameter& parameter, float plain)
{
    plainValues.hold(plainValues.indexOf(parameter), plain);
}

float EditHistory::heldValue(const juce::RangedAudioParameter& parameter) const
{
    // An index of size() or above means the parameter has no held value, so its own units are
    // worked out from the normalised one.
    const auto index = plainValues.indexOf(parameter);
    return index < PlainValues::size() ? plainValues.get(index)
                                       : parameter.convertFrom0to1(parameter.getValue());
}

bool EditHistory::perform(const juce::String& what, const std::vector<Change>& changes, int run)
{
    endGesture();
    std::vector<Value> values;
    for (const auto& c : changes)
    {
        if (c.parameter == nullptr)
            continue;
        Value v{c.parameter, c.parameter->getValue(), 0.0f, heldValue(*c.parameter), 0.0f};
        apply(*c.parameter, c.value, c.plain);
        // Read back rather than copied from the change, so that the step records what the
        // parameter really took.
        v.after = c.parameter->getValue();
        v.plainAfter = heldValue(*c.parameter);
        if (v.changed())
            values.push_back(v);
    }
    const bool changed = !values.empty();
    keep(what, std::move(values), {}, run);
    return changed;
}

void EditHistory::beginGesture(const juce::String& what, std::vector<juce::RangedAudioParameter*> parameters)
{
    endGesture();
    OpenGesture gesture{what, {}};
    for (auto* p : parameters)
        if (p != nullptr)
        {
            const float normalised = p->getValue(), plain = heldValue(*p);
            gesture.values.push_back({p, normalised, normalised, plain, plain});
        }
    open = std::move(gesture);
}

void EditHistory::endGesture()
{
    endGesture({});
}

void EditHistory::endGesture(Beside beside)
{
    if (!open)
        return;
    // Taken out and closed before the step is kept, so isInGesture is already false by then.
    auto gesture = std::move(*open);
    open.reset();

    std::vector<Value> changed;
    for (auto v : gesture.values)
    {
        v.after = v.parameter->getValue();
        v.plainAfter = heldValue(*v.parameter);
        if (v.changed())
            changed.push_back(v);
    }
    keep(gesture.what, std::move(changed), std::move(beside));
}

void EditHistory::startStep(const juce::String& what, int run)
{
    // Taps with run 7, 7, 7 share one transaction; a step with run 0 in between makes the next 7
    // open a new one.
    if (run == 0 || run != lastRun || !manager.canUndo())
        manager.beginNewTransaction(what);
    lastRun = run;
}

void EditHistory::keep(const juce::String& what, std::vector<Value> values, Beside beside, int run)
{
    if (values.empty() && !beside.undo && !beside.redo)
        return;
    startStep(what, run);
    manager.perform(new Step(*this, std::move(values), std::move(beside)));
}

void EditHistory::keep(const juce::String& what, std::function<void()> undo, std::function<void()> redo,
                       int run)
{
    endGesture();
    keep(what, {}, Beside{std::move(undo), std::move(redo)}, run);
}

bool EditHistory::undo()
{
    endGesture();
    // The next step then opens its own named transaction, even with the same run number.
    lastRun = 0;
    return manager.undo();
}

bool EditHistory::redo()
{
    // A gesture that changed something becomes a new step here, which clears what could be redone.
    endGesture();
    lastRun = 0;
    return manager.redo();
}

juce::String EditHistory::undoName() const
{
    return manager.canUndo() ? manager.getUndoDescription() : juce::String();
}

juce::String EditHistory::redoName() const
{
    return manager.canRedo() ? manager.getRedoDescription() : juce::String();
}

void EditHistory::clear()
{
    // Dropped without keeping a step, unlike endGesture.
    open.reset();
    lastRun = 0;
    manager.clearUndoHistory();
}
} // namespace vesk::engine
