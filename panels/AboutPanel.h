#pragma once

#include "panels/OverlayPanel.h"

namespace vesk::gui
{
// What the product is: the logo, the version, where its manual is, a description and the legal
// notice.
class AboutPanel : public OverlayPanel
{
public:
    AboutPanel();
    ~AboutPanel() override;

    void paintContent(juce::Graphics& g, juce::Rectangle<int> area) override;

    // The bands of the content area, top to bottom (for layout checks).
    struct Bands
    {
        juce::Rectangle<float> logo, version, manual, description, legal;
        float dividerY;
    };
    static Bands bandsFor(juce::Rectangle<int> area);

    static const char* const versionLine;
    static const char* const manualLine; // the address only: the program opens no connection
    static const char* const description;
    static const char* const legalNotice;
};
} // namespace vesk::gui
