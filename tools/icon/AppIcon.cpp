#include "AppIcon.h"

#include "look/ImageResampler.h"
#include "look/Surfaces.h"

namespace vesk::tools
{
namespace
{
// Drawn once in a 256-unit square at this many pixels, then each size is filtered down from it,
// so every size has the same proportions and none aliases.
constexpr int masterSize = 1024;
constexpr float units = 256.0f;

const juce::Rectangle<float> tile{10.0f, 10.0f, 236.0f, 236.0f};
constexpr float cornerSize = 46.0f;

juce::Image drawMaster()
{
    juce::Image image(juce::Image::ARGB, masterSize, masterSize, true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(static_cast<float>(masterSize) / units));

    juce::Path outline;
    outline.addRoundedRectangle(tile, cornerSize);

    {
        const juce::Graphics::ScopedSaveState clipped(g);
        g.reduceClipRegion(outline);
        gui::drawBackground(g, tile, 0.7f, 0.0f);

        // The logo fills the tile's width; the glow behind it is the editor's, at full strength.
        const float logoWidth = tile.getWidth() - 18.0f;
        const float logoHeight = logoWidth * 389.0f / 700.0f;
        const juce::Rectangle<float> logo(tile.getCentreX() - logoWidth / 2.0f,
                                          tile.getCentreY() - logoHeight / 2.0f - 4.0f, logoWidth,
                                          logoHeight);
        gui::drawLogoGlow(g, logo, 1.0f);

        // Darker towards the rim, so the tile reads as set into the frame.
        g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, tile.getCentreX(),
                                               tile.getCentreY(), juce::Colours::black.withAlpha(0.55f),
                                               tile.getX(), tile.getY(), true));
        g.fillPath(outline);
    }

    gui::drawMetalOutline(g, tile.reduced(3.0f), cornerSize - 3.0f, 6.0f);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.drawRoundedRectangle(tile.reduced(0.5f), cornerSize, 1.0f);
    return image;
}
} // namespace

juce::Image drawInstallerPicture()
{
    // Drawn at four times the size and filtered down, like the icon.
    constexpr int width = 164, height = 314, oversampling = 4;
    juce::Image image(juce::Image::RGB, width * oversampling, height * oversampling, true);
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(static_cast<float>(oversampling)));
        const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
        gui::drawBackground(g, area, 0.7f, 0.0f);

        const float logoWidth = 148.0f;
        const juce::Rectangle<float> logo(8.0f, 40.0f, logoWidth, logoWidth * 389.0f / 700.0f);
        gui::drawLogoGlow(g, logo, 1.0f);

        // Darker towards the foot, where the installer's page has nothing over it.
        g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, 0.0f,
                                               area.getHeight() * 0.45f, juce::Colours::black.withAlpha(0.7f),
                                               0.0f, area.getHeight(), false));
        g.fillRect(area);
        gui::drawEngravedLine(g, 24.0f, area.getWidth() - 24.0f, logo.getBottom() + 18.0f, 0.8f);
    }
    return gui::ImageResampler::resample(image, width, height);
}

juce::Image drawAppIcon(int size)
{
    static const juce::Image master = drawMaster();
    if (size == masterSize)
        return master.createCopy();
    return gui::ImageResampler::resample(master, size, size);
}
} // namespace vesk::tools
