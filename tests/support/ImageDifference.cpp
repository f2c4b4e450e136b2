/*
 * Gathers the absolute red, green and blue differences of each pixel pair and reduces them to a
 * mean and a 99th percentile. Alpha is not compared.
 */
#include "ImageDifference.h"

#include <algorithm>
#include <vector>

namespace vesk::test
{
ImageDifference compareImages(const juce::Image& a, const juce::Image& b)
{
    std::vector<int> diffs;
    diffs.reserve(static_cast<size_t>(a.getWidth() * a.getHeight() * 3));
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly),
        db(b, juce::Image::BitmapData::readOnly);
    // The bounds come from `a` alone, so `b` must be at least as large.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour(x, y), pb = db.getPixelColour(x, y);
            diffs.push_back(std::abs(pa.getRed() - pb.getRed()));
            diffs.push_back(std::abs(pa.getGreen() - pb.getGreen()));
            diffs.push_back(std::abs(pa.getBlue() - pb.getBlue()));
        }
    double sum = 0;
    for (int d : diffs)
        sum += d;
    std::sort(diffs.begin(), diffs.end());
    // A 10 by 10 picture gives 300 values and index 297, leaving two above it.
    return {sum / static_cast<double>(diffs.size()), diffs[diffs.size() * 99 / 100]};
}
} // namespace vesk::test
