// DelayEditor: the keyboard (focus order, undo and redo, the way back to the host) and the steps
// the controls' gestures leave in the history.
#include "editor/DelayEditor.h"

#include "editor/HostKeyboard.h"
#include "engine/DelayProcessor.h"

#include <algorithm>

namespace vesk::gui
{
void DelayEditor::setUpFocusOrder()
{
    // Reading order: the logo, the preset, A, B and COPY, the two switches, TAP, then the knobs column
    // by column, left to right.
    setWantsKeyboardFocus(true);
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    int order = 1;
    logoButton.setExplicitFocusOrder(order++);
    presetBar.setExplicitFocusOrder(order++);
    for (auto* switches : {&slotSwitch, &plaque})
    {
        switches->setExplicitFocusOrder(order++); // its segments follow it, in their own order
        for (int segment = 0; segment < switches->items.size(); ++segment)
            if (auto* s = switches->getSegment(segment))
                s->setExplicitFocusOrder(order++);
        if (switches == &slotSwitch)
            copyButton.setExplicitFocusOrder(order++);
    }
    tapPlaque.setExplicitFocusOrder(order++); // under the information box, before the knobs below
    if (auto* s = tapPlaque.getSegment(0))
        s->setExplicitFocusOrder(order++);

    std::array<size_t, numKnobs> columns{};
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = i;
    std::stable_sort(columns.begin(), columns.end(),
                     [this](size_t a, size_t b)
                     {
                         const auto& ka = knobs[a];
                         const auto& kb = knobs[b];
                         return ka.centreX != kb.centreX ? ka.centreX < kb.centreX : ka.centreY < kb.centreY;
                     });
    for (const auto i : columns)
        knobs[i].slider.setExplicitFocusOrder(order++);
}

bool DelayEditor::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    const bool command = mods.isCommandDown() && !mods.isAltDown();
    const bool letterZ = code == 'Z' || code == 'z', letterY = code == 'Y' || code == 'y';
    if (command && letterZ && !mods.isShiftDown())
    {
        undo();
        return true;
    }
    if (command && ((letterZ && mods.isShiftDown()) || (letterY && !mods.isShiftDown())))
    {
        redo();
        return true;
    }
    if (code == juce::KeyPress::escapeKey && !mods.isAnyModifierKeyDown())
    {
        giveFocusBack();
        return true;
    }
    if (code == juce::KeyPress::tabKey)
    {
        // From a control the window moves the focus on; from the editor itself it goes in.
        if (!hasKeyboardFocus(false))
            return false;
        if (const auto traverser = createKeyboardFocusTraverser())
        {
            const auto controls = traverser->getAllComponents(this);
            if (!controls.empty())
                (mods.isShiftDown() ? controls.back() : controls.front())->grabKeyboardFocus();
        }
        return true;
    }

    // Everything else is the host's: its transport on the space bar, its own shortcuts.
    return passKeyToHost(key);
}

bool DelayEditor::passKeyToHost(const juce::KeyPress& key)
{
    return delayProcessor.wrapperType != juce::AudioProcessor::wrapperType_Standalone &&
           HostKeyboard::passOn(*this, key);
}

void DelayEditor::watchWindowKeys()
{
    auto* window = getTopLevelComponent();
    if (window == keyWindow.getComponent())
        return;
    if (keyWindow != nullptr)
        keyWindow->removeKeyListener(&windowKeys);
    keyWindow = window != this ? window : nullptr;
    if (keyWindow != nullptr)
        keyWindow->addKeyListener(&windowKeys);
}

void DelayEditor::giveFocusBack()
{
    finishKnobGestures();
    if (delayProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        juce::Component::unfocusAllComponents(); // the program's window is its own: no host to give to
    else
        HostKeyboard::giveBack(*this);
}

void DelayEditor::beginKnobGesture(size_t index)
{
    for (size_t i = 0; i < knobs.size(); ++i)
        if (i != index)
            knobs[i].slider.finishWheelGesture();

    auto& slider = knobs[index].slider;
    auto* parameter = slider.getParameter();
    if (parameter == nullptr)
        return;
    const auto what = (slider.isResetGesture() ? "Reset " : "Change ") + parameter->getName(64);
    delayProcessor.editHistory.beginGesture(what, {parameter});
}

void DelayEditor::finishKnobGestures()
{
    for (auto& knob : knobs)
        knob.slider.finishGesture();
}

void DelayEditor::undo()
{
    valueEntry.cancel();
    finishKnobGestures();
    delayProcessor.editHistory.undo();
    afterHistoryStep();
}

void DelayEditor::redo()
{
    valueEntry.cancel();
    finishKnobGestures();
    delayProcessor.editHistory.redo();
    afterHistoryStep();
}

void DelayEditor::afterHistoryStep()
{
    // A step may have switched sync: the TIME knob follows at once.
    if ((value(engine::ParameterIds::sync) > 0.5f) != syncShown)
        attachTimeKnob();
    refreshViews();
}
} // namespace vesk::gui
