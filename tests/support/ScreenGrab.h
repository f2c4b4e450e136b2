#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace vesk::test
{
// What an X display (":N") shows, read back from its server as a user would see it: the whole
// screen, or one top-level window by its title with its place on the screen. Invalid or empty
// when there is no such display or window.
juce::Image grabScreen(const std::string& display);

struct ScreenWindow
{
    juce::Rectangle<int> bounds; // on the screen, frame included
    bool found = false;
};
ScreenWindow findWindow(const std::string& display, const juce::String& title);

bool savePng(const juce::Image& image, const juce::File& file);
} // namespace vesk::test
