#pragma once

#include "editor/EchoAnimation.h"
#include "look/Look.h"
#include "look/PanelLook.h"
#include "look/Plaque.h"
#include "panels/AboutPanel.h"
#include "panels/SettingsPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace vesk::engine
{
class DelayProcessor;
}

namespace vesk::gui
{
// The plug-in window: ten knobs, the SYNC / PING-PONG plaque, the logo menu with its panels, and
// everything else painted over the stone from the engine's live state, 40 times a second.
class DelayEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    // An invisible component over the logo: it remembers the hover for the editor's paint and
    // reports presses (any button, on the press) so the editor can open its menu.
    class LogoButton : public juce::Component, public juce::SettableTooltipClient
    {
    public:
        LogoButton();
        ~LogoButton() override;

        std::function<void()> onClick;
        bool isHovered = false;

        void mouseEnter(const juce::MouseEvent& e) override;
        void mouseExit(const juce::MouseEvent& e) override;
        void mouseDown(const juce::MouseEvent& e) override;
    };

    // One knob and the parameter it shows.
    struct Knob
    {
        juce::Slider slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
        juce::String paramId; // "time" for the TIME knob, whichever parameter it is bound to
        juce::String label;
        float centreX = 0.0f, centreY = 0.0f;
        float radius = 0.0f;
        bool big = false;
    };
    static constexpr int numKnobs = 10;

    explicit DelayEditor(engine::DelayProcessor& processor);
    ~DelayEditor() override;

    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // One timer tick's work after the renderer check: sync watch, echo animation, meters, repaint.
    void advanceAnimation(float dt);

    // Reapplies the processor's machine settings: scale, size and tooltip delay.
    void applyMachineSettings();

    juce::String knobValueText(const Knob& knob) const;

    // Read access for tests and tools.
    const Knob& getKnob(int index) const { return knobs[static_cast<size_t>(index)]; }
    juce::Slider& getKnobSlider(int index) { return knobs[static_cast<size_t>(index)].slider; }
    Plaque& getPlaque() { return plaque; }
    LogoButton& getLogoButton() { return logoButton; }
    SettingsPanel& getSettingsPanel() { return settingsPanel; }
    AboutPanel& getAboutPanel() { return aboutPanel; }
    const EchoAnimation& getEchoAnimation() const { return echo; }
    const float* getInputMeter() const { return inputMeter; }
    const float* getOutputMeter() const { return outputMeter; }
    bool isTimeKnobInSyncMode() const { return syncShown; }

private:
    void setUpKnob(size_t index);
    void attachTimeKnob();
    bool isSwitchOn(int segment) const;
    void toggleSwitch(int segment);
    bool chooseRenderer();

    // Logo menu and panels.
    void showLogoMenu();
    void handleMenuResult(int itemId);
    void resetAllParameters();
    void showPanel(OverlayPanel& panel);
    void hidePanels();

    // Painting.
    void paintEchoScreen(juce::Graphics& g) const;
    void paintTapeDisplay(juce::Graphics& g, juce::Rectangle<float> area) const;
    void drawTap(juce::Graphics& g, juce::Rectangle<float> area, float span, float midY, float time,
                 float level, bool lower) const;
    void paintFilterDisplay(juce::Graphics& g, juce::Rectangle<float> area) const;
    void paintKnobCaptions(juce::Graphics& g) const;

    float value(const char* paramId) const;
    EchoAnimation::Inputs echoInputs() const;

    engine::DelayProcessor& delayProcessor;
    Look knobLook;
    PanelLook panelLook;
    juce::TooltipWindow tooltipWindow{this, 700};
    LogoButton logoButton;
    SettingsPanel settingsPanel;
    AboutPanel aboutPanel;
    std::array<Knob, numKnobs> knobs;
    Plaque plaque;
    EchoAnimation echo;
    float inputMeter[2]{};
    float outputMeter[2]{};
    bool syncShown = true;
    bool rendererChosen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DelayEditor)
};
} // namespace vesk::gui
