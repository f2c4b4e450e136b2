#pragma once

#include "look/EchoParticle.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vesk::gui
{
// Where the sparks of the echo band are, as cells of a coarse grid over the band. A tick must
// repaint the cells the sparks covered before or cover now: sparks rise in columns from the
// repeats spread along the band, so one box around all of them is mostly empty.
class SparkArea
{
public:
    static constexpr float cellSize = 16.0f; // design units
    static constexpr size_t maxPieces = 6;

    explicit SparkArea(juce::Rectangle<float> band);

    // Marks the cells this tick's sparks touch and returns, as few rectangles (design units),
    // the cells touched now or on the last call.
    const std::vector<juce::Rectangle<float>>& update(const std::vector<EchoParticle>& sparks);

private:
    void mergeIntoFewPieces();
    size_t index(int column, int row) const { return static_cast<size_t>(row * columns + column); }

    juce::Point<float> origin;
    int columns, rows;
    std::vector<bool> shown, now, dirty;
    std::vector<juce::Rectangle<float>> changed;
};
} // namespace vesk::gui
