#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::gui
{
// A small text field laid over a value: it opens with the value's text selected, Return or a
// click elsewhere hands what was typed to the owner's reader, Escape cancels. Text that is not a
// value leaves the field open with a red frame until the next key (a click elsewhere then
// closes it, changing nothing). Text left as it opened changes nothing either.
class ValueEntry : public juce::Component
{
public:
    // Reads typed text: applies it and returns true when it is a value, returns false otherwise.
    using Reader = std::function<bool(const juce::String&)>;

    ValueEntry();
    ~ValueEntry() override;

    // Opens over `area` (in the parent's coordinates) with the keyboard focus. `onClose` is told
    // when the field closes, whether it applied or not.
    void open(juce::Rectangle<int> area, const juce::String& text, Reader reader,
              std::function<void()> onClose = {});
    bool isOpen() const noexcept { return reader != nullptr; }

    // What Return and Escape do. `apply` returns whether the field closed.
    bool apply();
    void cancel();

    // The last text given was not a value, and no key was pressed since.
    bool isRefused() const noexcept { return refused; }
    juce::TextEditor& getTextEditor() noexcept { return field; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    class Field : public juce::TextEditor
    {
    public:
        explicit Field(ValueEntry& e) : entry(e) {}
        bool keyPressed(const juce::KeyPress& key) override;
        void returnPressed() override { entry.apply(); }
        void escapePressed() override { entry.cancel(); }
        void focusLost(FocusChangeType cause) override;

    private:
        ValueEntry& entry;
    };

    void close();

    Field field{*this};
    Reader reader;
    std::function<void()> closed;
    juce::String openedWith;
    bool refused = false;
};
} // namespace vesk::gui
