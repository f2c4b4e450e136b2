#include "editor/SparkArea.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace vesk::gui
{
SparkArea::SparkArea(juce::Rectangle<float> band)
    : origin(band.getPosition()), columns(static_cast<int>(std::ceil(band.getWidth() / cellSize))),
      rows(static_cast<int>(std::ceil(band.getHeight() / cellSize)))
{
    const auto cells = static_cast<size_t>(columns * rows);
    shown.assign(cells, false);
    now.assign(cells, false);
    dirty.assign(cells, false);
}

const std::vector<juce::Rectangle<float>>& SparkArea::update(const std::vector<EchoParticle>& sparks)
{
    std::fill(now.begin(), now.end(), false);
    auto cellOf = [](float at, int count)
    { return juce::jlimit(0, count - 1, static_cast<int>(std::floor(at / cellSize))); };
    for (const auto& p : sparks)
    {
        // Everything one spark touches: its halo and a pixel of antialiasing.
        const float r = 4.0f * p.size + 2.0f;
        const int c0 = cellOf(p.x - r - origin.x, columns), c1 = cellOf(p.x + r - origin.x, columns);
        const int r0 = cellOf(p.y - r - origin.y, rows), r1 = cellOf(p.y + r - origin.y, rows);
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column)
                now[index(column, row)] = true;
    }
    for (size_t i = 0; i < dirty.size(); ++i)
        dirty[i] = now[i] || shown[i];
    shown.swap(now);

    // Runs of marked cells along each row, each run grown downwards while the rows below hold
    // exactly the same run.
    changed.clear();
    auto marked = [&](int column, int row) { return dirty[index(column, row)]; };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns;)
        {
            if (!marked(column, row))
            {
                ++column;
                continue;
            }
            const int start = column;
            while (column < columns && marked(column, row))
                ++column;
            auto sameRun = [&](int below)
            {
                for (int c = start; c < column; ++c)
                    if (!marked(c, below))
                        return false;
                return (start == 0 || !marked(start - 1, below)) &&
                       (column == columns || !marked(column, below));
            };
            int end = row + 1;
            while (end < rows && sameRun(end))
                ++end;
            for (int below = row + 1; below < end; ++below)
                for (int c = start; c < column; ++c)
                    dirty[index(c, below)] = false;
            changed.push_back({origin.x + static_cast<float>(start) * cellSize,
                               origin.y + static_cast<float>(row) * cellSize,
                               static_cast<float>(column - start) * cellSize,
                               static_cast<float>(end - row) * cellSize});
        }
    mergeIntoFewPieces();
    return changed;
}

void SparkArea::mergeIntoFewPieces()
{
    // Each piece costs the window a copy to the screen and the renderer a pass over its clip:
    // pieces that would waste little area as one are joined, and the list never grows beyond a
    // handful, joining the pair that wastes least.
    auto area = [](const juce::Rectangle<float>& r) { return r.getWidth() * r.getHeight(); };
    while (changed.size() > 1)
    {
        size_t bestA = 0, bestB = 1;
        float bestWaste = std::numeric_limits<float>::max();
        for (size_t a = 0; a < changed.size(); ++a)
            for (size_t b = a + 1; b < changed.size(); ++b)
            {
                const float waste =
                    area(changed[a].getUnion(changed[b])) - area(changed[a]) - area(changed[b]);
                if (waste < bestWaste)
                {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        const float joined = area(changed[bestA]) + area(changed[bestB]);
        if (changed.size() <= maxPieces && bestWaste > 0.25f * joined)
            break;
        changed[bestA] = changed[bestA].getUnion(changed[bestB]);
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}
} // namespace vesk::gui
