// DelayEditor: the right-click menus of the knobs and the switches, and the field for a typed
// value.
#include "editor/DelayEditor.h"

#include "editor/EchoInfoBox.h"
#include "editor/ParameterText.h"
#include "engine/DelayProcessor.h"

namespace vesk::gui
{
// Both callbacks hold the index and ask the knob again when an item is chosen, because TIME can be
// bound to another parameter by then. A knob without a parameter gets no menu.
void DelayEditor::showKnobMenu(int index)
{
    auto& slider = knobs[static_cast<size_t>(index)].slider;
    if (auto* parameter = slider.getParameter())
        showParameterMenu(
            slider, *parameter, [this, index] { openValueEntry(index); },
            [this, index] { knobs[static_cast<size_t>(index)].slider.resetToDefault(); });
}

void DelayEditor::showSwitchMenu(int segment)
{
    // Null for a segment outside the switches, and then no menu opens. The reset goes through
    // setSwitch, so it becomes a history step like a click.
    auto* parameter = switchParameter(segment);
    if (parameter == nullptr)
        return;
    auto* target = plaque.getSegment(segment);
    showParameterMenu(target != nullptr ? *target : static_cast<juce::Component&>(plaque), *parameter, {},
                      [this, segment, parameter]
                      { setSwitch(segment, parameter->getDefaultValue() > 0.5f); });
}

void DelayEditor::showParameterMenu(juce::Component& target, juce::RangedAudioParameter& parameter,
                                    std::function<void()> typeValue, std::function<void()> reset)
{
    // Closes any open knob gesture first, so that what the menu does is not mixed into that
    // gesture's step.
    finishKnobGestures();
    juce::PopupMenu menu;
    menu.addSectionHeader(parameter.getName(64) + "   " + ParameterText::current(parameter));
    // The switches pass an empty function here, which leaves the item out.
    if (typeValue)
        menu.addItem("Type a value...", std::move(typeValue));
    menu.addItem("Reset to default (" + ParameterText::ofDefault(parameter) + ")",
                 parameter.getValue() != parameter.getDefaultValue(), false, std::move(reset));

    // The host's own items for this parameter (automation, MIDI learn), where it offers them.
    if (auto* host = getHostContext())
        if (const auto hostMenu = host->getContextMenuForParameter(&parameter))
        {
            // The items are copied into this menu, and the separator is added only when there is
            // at least one.
            const auto items = hostMenu->getEquivalentPopupMenu();
            if (items.getNumItems() > 0)
            {
                menu.addSeparator();
                for (juce::PopupMenu::MenuItemIterator item(items); item.next();)
                    menu.addItem(item.getItem());
            }
        }

    menu.setLookAndFeel(&panelLook);
    // Inside the editor, at the pointer when it is over the control, otherwise under the control.
    auto options = juce::PopupMenu::Options().withParentComponent(this);
    const auto pointer = juce::Desktop::getMousePosition();
    options = target.getScreenBounds().contains(pointer)
                  ? options.withTargetScreenArea({pointer.x, pointer.y, 1, 1})
                  : options.withTargetComponent(&target);
    // Returns at once; the chosen item's callback runs later, after this method's locals are gone.
    menu.showMenuAsync(options);
}

// Opens the text field for one knob, filled with the current value as text. The index must be
// below numKnobs; a knob without a parameter opens nothing.
void DelayEditor::openValueEntry(int index, bool onReadout)
{
    auto& knob = knobs[static_cast<size_t>(index)];
    auto* parameter = knob.slider.getParameter();
    if (parameter == nullptr)
        return;
    finishKnobGestures();

    // Over the text that shows the value, large enough to type in.
    juce::Rectangle<float> area;
    if (onReadout)
    {
        const auto box = EchoInfoBox::boxArea();
        area = box.withSizeKeepingCentre(150.0f, 32.0f).withY(box.getY() + 4.0f);
    }
    else
    {
        // The field keeps the centre of the text it covers: a text 20 units high gets 120 by 26,
        // one of 16 or less gets 84 by 22.
        const auto text = readouts[static_cast<size_t>(index)]->textArea();
        const bool large = text.getHeight() > 16.0f;
        area = text.withSizeKeepingCentre(large ? 120.0f : 84.0f, large ? 26.0f : 22.0f);
    }

    valueEntry.open(
        area.getSmallestIntegerContainer(), ParameterText::current(*parameter),
        [this, index](const juce::String& text)
        {
            // Looked up again on commit, since attachTimeKnob may have changed TIME's parameter
            // while the field was open.
            auto& slider = knobs[static_cast<size_t>(index)].slider;
            auto* p = slider.getParameter();
            const auto plain = p != nullptr ? ParameterText::read(*p, text) : std::nullopt;
            // Text that cannot be read leaves the value as it was, and the false tells the field
            // so.
            if (!plain)
                return false;
            slider.setValueAsGesture(*plain);
            return true;
        },
        [safe = juce::Component::SafePointer<KnobSlider>(&knob.slider)]
        {
            // The keyboard goes on where it was, on the knob.
            if (safe != nullptr && safe->isShowing())
                safe->grabKeyboardFocus();
        });
}
} // namespace vesk::gui
