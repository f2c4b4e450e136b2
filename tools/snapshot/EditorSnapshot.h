#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <utility>
#include <vector>

namespace vesk::tools
{

// What to picture: the editor in a given state after a number of timer ticks.
struct SnapshotRequest
{
    float scale = 1.0f;
    std::vector<std::pair<juce::String, juce::String>> settings; // parameter ID, value text
    float peaks[4]{};                                            // published in L, in R, out L, out R
    std::optional<float> bpm, delayMs;                           // published tempo and delay
    juce::String ownTempo;                                       // VESK's own tempo, "tap=BPM" or "set=BPM"
    juce::String audioProblem;                                   // the line a program without audio shows
    std::vector<std::pair<int, float>> onsets;                   // tick, level
    int ticks = 0;
    juce::String panel;      // "", "settings" or "about"
    juce::String preset;     // a factory preset loaded before the settings (which then mark it changed)
    bool menu = false;       // the logo menu open
    bool presetMenu = false; // the preset menu open
    bool hoverLogo = false;  // the menu mark in its hovered colour
    bool highQualitySaturation = false; // the high-quality saturation on
    // A control by parameter ID ("sync" and "pingpong" are the switches, "logo" the logo button):
    juce::String focus;       // with the keyboard focus (needs a display)
    juce::String entry;       // its typed-value field open ("readout": the echo display's delay)
    juce::String entryText;   // typed into that field
    bool entryReturn = false; // and Return pressed: applied, or marked when it is not a value
    juce::String controlMenu; // its right-click menu open (needs a display)
    // "" for the whole editor, or one part of it: "top" (the meters and the logo, above the
    // switches), "screen" (the echo display under the switches), "tape" and "filter" (those
    // sections), "controls" (everything below the display).
    juce::String area;
};

// Renders the editor offscreen, the same picture for the same request. Throws ToolError.
juce::Image renderEditorSnapshot(const SnapshotRequest& request);
} // namespace vesk::tools
