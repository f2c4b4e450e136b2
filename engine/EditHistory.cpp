#include "engine/EditHistory.h"

#include <utility>

namespace vesk::engine
{
namespace
{
void setAsGesture(juce::RangedAudioParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(value);
    parameter.endChangeGesture();
}
} // namespace

// One step: what its parameters held before and after. Its values are already in place when it
// is kept, so its first perform sets nothing.
class EditHistory::Step : public juce::UndoableAction
{
public:
    Step(std::vector<Value> v, Beside b) : values(std::move(v)), beside(std::move(b)) {}

    bool perform() override
    {
        if (std::exchange(skipPerform, false))
            return true;
        for (const auto& v : values)
            setAsGesture(*v.parameter, v.after);
        if (beside.redo)
            beside.redo();
        return true;
    }

    bool undo() override
    {
        for (auto v = values.rbegin(); v != values.rend(); ++v)
            setAsGesture(*v->parameter, v->before);
        if (beside.undo)
            beside.undo();
        return true;
    }

    int getSizeInUnits() override { return 1; }

private:
    std::vector<Value> values;
    Beside beside;
    bool skipPerform = true;
};

EditHistory::EditHistory()
{
    // Kept by count: no step is ever dropped while fewer than `capacity` are held.
    manager.setMaxNumberOfStoredUnits(0, capacity);
}

bool EditHistory::perform(const juce::String& what, const std::vector<Change>& changes)
{
    endGesture();
    std::vector<Value> values;
    for (const auto& c : changes)
    {
        if (c.parameter == nullptr)
            continue;
        const float before = c.parameter->getValue();
        setAsGesture(*c.parameter, c.value);
        const float after = c.parameter->getValue();
        if (after != before)
            values.push_back({c.parameter, before, after});
    }
    const bool changed = !values.empty();
    keep(what, std::move(values));
    return changed;
}

void EditHistory::beginGesture(const juce::String& what, std::vector<juce::RangedAudioParameter*> parameters)
{
    endGesture();
    OpenGesture gesture{what, {}};
    for (auto* p : parameters)
        if (p != nullptr)
            gesture.values.push_back({p, p->getValue(), p->getValue()});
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
    auto gesture = std::move(*open);
    open.reset();

    std::vector<Value> changed;
    for (auto v : gesture.values)
    {
        v.after = v.parameter->getValue();
        if (v.after != v.before)
            changed.push_back(v);
    }
    keep(gesture.what, std::move(changed), std::move(beside));
}

void EditHistory::keep(const juce::String& what, std::vector<Value> values, Beside beside)
{
    if (values.empty() && !beside.undo && !beside.redo)
        return;
    manager.beginNewTransaction(what);
    manager.perform(new Step(std::move(values), std::move(beside)));
}

bool EditHistory::undo()
{
    endGesture();
    return manager.undo();
}

bool EditHistory::redo()
{
    endGesture();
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
    open.reset();
    manager.clearUndoHistory();
}
} // namespace vesk::engine
