/*
 * Paints a bar of equal switch segments and turns mouse presses, keys and accessibility actions
 * into calls to the owner's callbacks. The owner holds the on/off states: painting and refresh()
 * ask for them, and shownOn keeps the last known answers so that refresh() repaints only after a
 * change. One child per item provides focus and accessibility, while the plaque itself handles the
 * mouse and does all the painting. The children are built from `items` when the plaque is laid out
 * or its parent changes, so the items should be filled in before that.
 */
#include "look/Plaque.h"

#include "look/FocusMark.h"
#include "look/Palette.h"
#include "look/Surfaces.h"
#include "look/Text.h"

namespace vesk::gui
{
// A segment as the keyboard and screen readers see it. It draws nothing and lets the mouse through
// to the plaque, which paints its focus mark.
class Plaque::Segment : public juce::Component
{
public:
    Segment(Plaque& p, int i) : plaque(p), index(i)
    {
        // The second false covers children as well; with both off, presses reach the plaque's
        // mouseDown.
        setInterceptsMouseClicks(false, false);
        setWantsKeyboardFocus(true);
    }

    // Without an onKey callback this returns false, and JUCE offers the key to the parent
    // components.
    bool keyPressed(const juce::KeyPress& key) override { return plaque.onKey && plaque.onKey(index, key); }
    void focusGained(FocusChangeType) override { plaque.repaint(); }
    void focusLost(FocusChangeType) override { plaque.repaint(); }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        struct Switch : juce::AccessibilityHandler
        {
            // The role is fixed from `momentary` when the handler is created, while
            // getCurrentState reads it on each call, so the owner should set it beforehand. Toggle
            // and press do the same thing. The lambdas may hold the segment by reference because
            // the segment owns its handler.
            explicit Switch(Segment& s)
                : juce::AccessibilityHandler(
                      s,
                      s.plaque.momentary ? juce::AccessibilityRole::button
                                         : juce::AccessibilityRole::toggleButton,
                      juce::AccessibilityActions()
                          .addAction(juce::AccessibilityActionType::toggle, [&s] { s.press(); })
                          .addAction(juce::AccessibilityActionType::press, [&s] { s.press(); })
                          .addAction(juce::AccessibilityActionType::showMenu, [&s] { s.showMenu(); })),
                  segment(s)
            {
            }
            juce::AccessibleState getCurrentState() const override
            {
                const auto state = juce::AccessibilityHandler::getCurrentState();
                if (segment.plaque.momentary)
                    return state;
                // An "off" switch still reports itself as checkable, which is how a screen reader
                // tells it from a plain button.
                return segment.plaque.segmentOn(segment.index) ? state.withCheckable().withChecked()
                                                               : state.withCheckable();
            }
            juce::String getHelp() const override { return segment.plaque.getTooltip(); }
            Segment& segment;
        };
        return std::make_unique<Switch>(*this);
    }

    void press()
    {
        if (plaque.onClick)
            plaque.onClick(index);
        // The callback may have changed the owner's state, so the plaque compares and repaints if
        // needed, with no mouse event to prompt it.
        plaque.refresh();
    }

    void showMenu()
    {
        if (plaque.onContextMenu)
            plaque.onContextMenu(index);
    }

private:
    // The plaque owns its segments, so this reference stays valid for their lifetime.
    Plaque& plaque;
    const int index;
};

Plaque::Plaque() = default;
// Defined here because destroying the unique_ptr elements needs the complete Segment type, which
// the header only declares.
Plaque::~Plaque() = default;

void Plaque::makeSegments()
{
    // Comparing the counts makes repeated calls cheap and keeps the existing children, along with
    // any focus they hold.
    if (static_cast<int>(segments.size()) == items.size())
        return;
    segments.clear();
    for (int i = 0; i < items.size(); ++i)
    {
        segments.push_back(std::make_unique<Segment>(*this, i));
        segments.back()->setTitle(items[i]);
        addAndMakeVisible(*segments.back());
    }
}

// Returns null for a negative index, one past the end, or when the segments have not been built
// yet.
juce::Component* Plaque::getSegment(int index) const
{
    return juce::isPositiveAndBelow(index, static_cast<int>(segments.size()))
               ? segments[static_cast<size_t>(index)].get()
               : nullptr;
}

void Plaque::parentHierarchyChanged()
{
    makeSegments();
}

void Plaque::resized()
{
    makeSegments();
    const int n = static_cast<int>(segments.size());
    // Each edge is multiplied before it is divided, so the rounding never leaves a gap: width 100
    // with 3 segments gives edges 0, 33, 66, 100 and widths 33, 33, 34.
    for (int i = 0; i < n; ++i)
        segments[static_cast<size_t>(i)]->setBounds(
            getWidth() * i / n, 0, getWidth() * (i + 1) / n - getWidth() * i / n, getHeight());
}

void Plaque::refresh()
{
    // Asked every tick: nothing is allocated unless the states changed.
    bool same = static_cast<int>(shownOn.size()) == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = shownOn[static_cast<size_t>(i)] == segmentOn(i);
    if (same)
        return;
    // The new states are stored before the repaint takes place, so another call in the meantime
    // does not ask for it again.
    shownOn.resize(static_cast<size_t>(items.size()));
    for (int i = 0; i < items.size(); ++i)
        shownOn[static_cast<size_t>(i)] = segmentOn(i);
    repaint();
}

int Plaque::segmentAt(float x) const
{
    // With no items, n is taken as 1 to avoid dividing by zero. At width 300 with 3 items, x 150
    // gives 1, and x 300 would give 3 but is limited to 2.
    const int n = juce::jmax(items.size(), 1);
    const int index = static_cast<int>(x / (static_cast<float>(getWidth()) / static_cast<float>(n)));
    return juce::jlimit(0, n - 1, index);
}

void Plaque::mouseMove(const juce::MouseEvent& e)
{
    const int index = segmentAt(e.position.x);
    // Repaints only when the pointer crosses into another segment, not on every move.
    if (index != hoveredIndex)
    {
        hoveredIndex = index;
        repaint();
    }
}

void Plaque::mouseExit(const juce::MouseEvent&)
{
    hoveredIndex = -1;
    repaint();
}

void Plaque::mouseDown(const juce::MouseEvent& e)
{
    const int index = segmentAt(e.position.x);
    if (auto* segment = getSegment(index))
        if (segment->isShowing())
            segment->grabKeyboardFocus();
    // A context-menu click counts as an ordinary press when the owner has set no onContextMenu.
    if (e.mods.isPopupMenu() && onContextMenu)
        onContextMenu(index);
    else if (onClick)
        onClick(index);
    repaint();
}

void Plaque::paint(juce::Graphics& g)
{
    const float w = juce::jmax(static_cast<float>(getWidth()) - 2.0f, 0.0f);
    const float h = juce::jmax(static_cast<float>(getHeight()) - 2.0f, 0.0f);
    const int n = items.size();
    const float s = w / static_cast<float>(juce::jmax(n, 1));

    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(153)));
    // The shadow has the same shape as the body but sits 2 units lower, so only its lower rim
    // stays visible once the body is painted.
    g.fillRoundedRectangle(1.0f, 3.0f, w, h, 6.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff1a1a1c), 0.0f, 1.0f, juce::Colour(0xff070707),
                                           0.0f, h + 1.0f, false));
    g.fillRoundedRectangle(1.0f, 1.0f, w, h, 6.0f);
    drawMetalOutline(g, {1.0f, 1.0f, w, h}, 6.0f, 1.3f);

    // A cap is inset 3 units at each side of its segment and 3.5 from the body's top and bottom: a
    // segment 100 wide has a cap of 94.
    const float bw = juce::jmax(s - 6.0f, 0.0f);
    const float bh = juce::jmax(h - 7.0f, 0.0f);
    shownOn.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const float x = static_cast<float>(i) * s + 1.0f;
        const bool on = segmentOn(i);
        shownOn[static_cast<size_t>(i)] = on;
        // Dividers appear only between two segments that are both off. isOn is thus asked more
        // than once per segment in a paint, so it should be quick and free of side effects.
        const bool prevOn = i > 0 && segmentOn(i - 1);
        juce::Colour label;

        if (on)
        {
            // The glow extends 2.5 units beyond the cap on each side and is painted first, so only
            // its rim shows.
            g.setColour(accentColour.withAlpha(static_cast<juce::uint8>(64)));
            g.fillRoundedRectangle(x + 0.5f, 2.0f, juce::jmax(bw + 5.0f, 0.0f), juce::jmax(bh + 5.0f, 0.0f),
                                   5.0f);
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe01422), 0.0f, 4.5f,
                                                   juce::Colour(0xff7a0409), 0.0f, bh + 4.5f, false));
            g.fillRoundedRectangle(x + 3.0f, 4.5f, bw, bh, 4.0f);
            g.setColour(juce::Colour(0xffff8a90).withAlpha(static_cast<juce::uint8>(153)));
            // The highlight stops 4 units short of the cap's ends, where the corners curve, and is
            // left out when the cap is 8 wide or less.
            const float highlightEnd = x + 3.0f + bw - 4.0f;
            if (highlightEnd > x + 7.0f)
                g.fillRect(juce::Rectangle<float>(x + 7.0f, 6.0f, highlightEnd - (x + 7.0f), 1.0f));
            label = juce::Colours::white;
        }
        else
        {
            if (i > 0 && !prevOn)
            {
                g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(20)));
                const float bottom = h + 1.0f - 7.0f;
                // Rounding x puts the one-unit line on a whole coordinate instead of blurring it
                // across two.
                if (bottom > 8.0f)
                    g.fillRect(juce::Rectangle<float>(static_cast<float>(juce::roundToInt(x)), 8.0f, 1.0f,
                                                      bottom - 8.0f));
            }
            if (i == hoveredIndex)
            {
                g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(15)));
                g.fillRoundedRectangle(x + 3.0f, 4.5f, bw, bh, 4.0f);
            }
            label = i == hoveredIndex ? textColour : midColour;
        }

        g.setColour(label);
        g.setFont(makeFont(12.5f, true, 0.08f));
        g.drawText(items[i], juce::Rectangle<float>(x, 1.0f, s, h), juce::Justification::centred, true);

        // The mark comes after the cap and label so that neither covers it. The null check matters
        // because a paint can come before the segments exist.
        if (auto* segment = getSegment(i); segment != nullptr && segment->hasKeyboardFocus(false))
            drawFocusMark(g, juce::Rectangle<float>(x + 3.0f, 4.5f, bw, bh).expanded(1.5f), 6.0f);
    }
}
} // namespace vesk::gui
