/*
 * Runs one typed edit at a time over an area the caller gives. `open` stores the reader and the
 * close callback, and a non-null reader is what marks the edit as open. Return, Escape and a loss
 * of focus go through `apply` or `cancel`, and both end in `close`, which runs the callback. Only
 * a refused text keeps the edit open.
 */
#include "editor/ValueEntry.h"

#include "look/Palette.h"
#include "look/Surfaces.h"
#include "look/Text.h"

namespace vesk::gui
{
namespace
{
const juce::Colour fieldColour{0xff0b0b0d};
const juce::Colour refusedColour{0xff3a060a};
} // namespace

ValueEntry::ValueEntry()
{
    setVisible(false);
    setAlwaysOnTop(true);
    field.setMultiLine(false);
    field.setJustification(juce::Justification::centred);
    field.setSelectAllWhenFocused(true);
    field.setEscapeAndReturnKeysConsumed(true);
    field.setPopupMenuEnabled(false);
    for (const auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                          juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId})
        field.setColour(id, juce::Colours::transparentBlack);
    field.setColour(juce::TextEditor::textColourId, textColour);
    field.setColour(juce::TextEditor::highlightColourId,
                    accentColour.withAlpha(static_cast<juce::uint8>(115)));
    field.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    field.setColour(juce::CaretComponent::caretColourId, accentColour);
    addAndMakeVisible(field);
    setTitle("Type a value");
}

ValueEntry::~ValueEntry() = default;

void ValueEntry::open(juce::Rectangle<int> area, const juce::String& text, Reader newReader,
                      std::function<void()> onClose)
{
    // An edit still open ends first, so its own callback runs before the new one replaces it.
    if (isOpen())
        cancel();
    reader = std::move(newReader);
    closed = std::move(onClose);
    openedWith = text;
    refused = false;
    setBounds(area);
    // The text takes 60 % of the height but at least 11: a height of 30 gives 18, a height of 15
    // would give 9 and gets 11.
    field.setFont(makeFont(juce::jmax(11.0f, static_cast<float>(area.getHeight()) * 0.6f), true, 0.04f));
    field.setText(text, false);
    setVisible(true);
    toFront(false);
    if (isShowing())
        field.grabKeyboardFocus();
    field.selectAll();
    repaint();
}

bool ValueEntry::apply()
{
    if (!isOpen())
        return true;
    const auto text = field.getText();
    // Unchanged text, apart from spaces at its ends, never reaches the reader, so a rounded
    // display text cannot overwrite the finer value behind it.
    if (text.trim() != openedWith.trim() && !reader(text))
    {
        refused = true;
        field.selectAll();
        repaint();
        return false;
    }
    close();
    return true;
}

void ValueEntry::cancel()
{
    close();
}

void ValueEntry::close()
{
    if (!isOpen())
        return;
    // The reader goes before the field is hidden: hiding can take the focus away, and `focusLost`
    // must then find the entry closed or it would apply again.
    reader = nullptr;
    refused = false;
    // Moved to a local and called last, so the callback may call `open` again without its new
    // state being wiped here.
    auto onClose = std::move(closed);
    closed = nullptr;
    setVisible(false);
    if (onClose)
        onClose();
}

bool ValueEntry::Field::keyPressed(const juce::KeyPress& key)
{
    // Cleared before the key is handled: Return on a text that is still wrong sets the mark again
    // through `apply`.
    if (entry.refused)
    {
        entry.refused = false;
        entry.repaint();
    }
    return juce::TextEditor::keyPressed(key);
}

void ValueEntry::Field::focusLost(FocusChangeType cause)
{
    juce::TextEditor::focusLost(cause);
    if (!entry.isOpen())
        return;
    // The framework moves the focus itself now and then (a menu closing, the window getting the
    // keyboard back): the field keeps it until the user is done.
    if (cause == focusChangedDirectly)
    {
        // Deferred until the focus change is over; by then the field may be deleted, closed or
        // hidden, so all of it is checked again.
        juce::MessageManager::callAsync(
            [safe = juce::Component::SafePointer<Field>(this)]
            {
                if (safe != nullptr && safe->entry.isOpen() && safe->isShowing() &&
                    !safe->hasKeyboardFocus(false))
                    safe->grabKeyboardFocus();
            });
        return;
    }
    // A click elsewhere (or Tab): what was typed applies; text that is not a value changes nothing.
    if (!entry.apply())
        entry.close();
}

void ValueEntry::resized()
{
    field.setBounds(getLocalBounds().reduced(3, 1));
}

void ValueEntry::paint(juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced(0.5f);
    g.setColour(refused ? refusedColour : fieldColour);
    g.fillRoundedRectangle(r, 4.0f);
    if (refused)
    {
        g.setColour(accentColour);
        // Inset by 1 in all, half the line's width of 2, so the frame's outer edge meets the
        // bounds without being clipped.
        g.drawRoundedRectangle(r.reduced(0.5f), 4.0f, 2.0f);
    }
    else
        drawMetalOutline(g, r, 4.0f, 1.2f);
}
} // namespace vesk::gui
