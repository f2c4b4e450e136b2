#pragma once

#include "editor/AnimationClock.h"
#include "editor/AudioStatus.h"
#include "editor/AudioStatusBar.h"
#include "editor/EchoAnimation.h"
#include "editor/EchoDisplay.h"
#include "editor/EditorBackdrop.h"
#include "editor/EditorTooltips.h"
#include "editor/FilterCurve.h"
#include "editor/GlowLook.h"
#include "editor/KnobSlider.h"
#include "editor/LevelMeter.h"
#include "editor/LogoLight.h"
#include "editor/PresetBar.h"
#include "editor/RepaintPacer.h"
#include "editor/TapeDiagram.h"
#include "editor/ValueEntry.h"
#include "editor/ValueReadout.h"
#include "engine/OwnTempo.h"
#include "engine/ParameterIds.h"
#include "engine/SoundSlots.h"
#include "engine/TempoSource.h"
#include "look/KnobLook.h"
#include "look/PanelLook.h"
#include "look/Plaque.h"
#include "panels/AboutPanel.h"
#include "panels/PresetPanel.h"
#include "panels/SettingsPanel.h"
#include "settings/PresetFolder.h"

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
// the live parts (meters, echo display, diagrams, value texts) as components of their own over
// a backdrop that changes only with the glow. 40 ticks a second follow the engine; each part
// repaints only when what it shows changed, so an idle editor costs next to nothing.
class DelayEditor : public juce::AudioProcessorEditor
{
public:
    // An invisible component over the logo: it remembers the hover for the editor's paint and
    // reports presses (any button, on the press) so the editor can open its menu. It takes the
    // keyboard focus with Tab (Return opens the menu) and then draws the focus mark.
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
        bool keyPressed(const juce::KeyPress& key) override;
        void focusGained(FocusChangeType cause) override;
        void focusLost(FocusChangeType cause) override;
        void paint(juce::Graphics& g) override;

    private:
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    };

    // One knob and the parameter it shows.
    struct Knob
    {
        KnobSlider slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
        juce::String paramId; // "time" for the TIME knob, whichever parameter it is bound to
        juce::String label;
        float centreX = 0.0f, centreY = 0.0f;
        float radius = 0.0f;
        bool big = false;
    };
    static constexpr int numKnobs = 10;

    // The plaque's switches, segment by segment.
    static constexpr std::array<const char*, 3> switchIds{
        engine::ParameterIds::sync, engine::ParameterIds::pingpong, engine::ParameterIds::dry};

    explicit DelayEditor(engine::DelayProcessor& processor);
    ~DelayEditor() override;

    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    // Undo and redo; any other key the editor does not use goes on to the host.
    bool keyPressed(const juce::KeyPress& key) override;
    // One tick: the renderer check, then advanceAnimation over a tick's time.
    void tick();
    // Tests and tools that advance the ticks themselves stop the clock first.
    void stopTicking() { clock.stop(); }

    // The host's scale (HiDPI); the window's scale is this times the user's window size.
    void setScaleFactor(float newScale) override;

    // One tick's work after the renderer check: sync watch, echo animation, meters, and a
    // repaint of what changed.
    void advanceAnimation(float dt);

    // Reapplies the processor's machine settings: scale, size and tooltips.
    void applyMachineSettings();

    // The screen the editor is shown on (the main one until it is on screen), against its sizes.
    WindowFit windowFit() const;

    // The program's audio device, where the program has one of its own (the standalone): its
    // problems show in a line over the echo display. It must outlive the editor, or be taken
    // away first.
    void setAudioStatus(AudioStatus* status);

    juce::String knobValueText(const Knob& knob) const;

    // Undo and redo in the instance's history, as Ctrl+Z, Ctrl+Shift+Z / Ctrl+Y and the menu do.
    void undo();
    void redo();

    // The typed-value field over a knob's value text (the big readout of the echo display for
    // TIME when `onReadout` is set), and the right-click menus of the knobs and the switches.
    void openValueEntry(int knob, bool onReadout = false);
    void showKnobMenu(int knob);
    void showSwitchMenu(int segment);

    // VESK's own tempo: TAP (or, with SYNC off, the free time from the taps), the field for a
    // typed tempo over the echo display's tempo line, and TAP's right-click menu.
    void tap();
    void openTempoEntry();
    void showTapMenu();
    // The clock the taps are timed on, in seconds (the framework's high-resolution counter);
    // tests give taps their moments with one of their own.
    void setTapClock(std::function<double()> seconds) { tapClock = std::move(seconds); }

    // Read access for tests and tools.
    const Knob& getKnob(int index) const { return knobs[static_cast<size_t>(index)]; }
    KnobSlider& getKnobSlider(int index) { return knobs[static_cast<size_t>(index)].slider; }
    ValueReadout& getValueReadout(int index) { return *readouts[static_cast<size_t>(index)]; }
    ValueEntry& getValueEntry() { return valueEntry; }
    Plaque& getPlaque() { return plaque; }
    Plaque& getTapControl() { return tapPlaque; }
    LogoButton& getLogoButton() { return logoButton; }
    SettingsPanel& getSettingsPanel() { return settingsPanel; }
    AboutPanel& getAboutPanel() { return aboutPanel; }
    const EchoAnimation& getEchoAnimation() const { return echo; }
    const float* getInputMeter() const { return inputMeter; }
    const float* getOutputMeter() const { return outputMeter; }
    bool isTimeKnobInSyncMode() const { return syncShown; }
    EditorTooltips& getTooltipWindow() { return tooltipWindow; }
    EchoDisplay& getEchoDisplay() { return echoDisplay; }
    AudioStatusBar& getAudioStatusBar() { return audioStatusBar; }
    PresetBar& getPresetBar() { return presetBar; }
    Plaque& getSlotSwitch() { return slotSwitch; }
    juce::TextButton& getCopyButton() { return copyButton; }
    PresetPanel& getPresetPanel() { return presetPanel; }

    // The preset menu as the preset bar opens it, and what choosing an item of it does.
    juce::PopupMenu buildPresetMenu();
    void handlePresetMenuResult(int itemId);
    // The previous (-1) or next (+1) preset: the factory bank, then the user's own.
    void stepPreset(int step);

    // The tempo the readouts show: what the engine published while blocks flow, and otherwise
    // the last known one.
    float shownBpm() const { return bpmShown; }
    engine::TempoSource shownTempoSource() const { return tempoSourceShown; }

private:
    void setUpKnob(size_t index);
    void attachTimeKnob();
    bool isSwitchOn(int segment) const;
    void toggleSwitch(int segment);
    void setSwitch(int segment, bool on);
    bool switchKey(int segment, const juce::KeyPress& key);
    juce::RangedAudioParameter* switchParameter(int segment) const;
    bool chooseRenderer();

    // Gestures and the history: a knob's gesture starts a step, its end keeps it; before either,
    // every other knob's open wheel gesture ends.
    void beginKnobGesture(size_t index);
    void finishKnobGestures();
    void afterHistoryStep();

    // The host's value shown on every control at the next tick, the pointer over it or not.
    void followParameters();

    // Focus order and the keyboard's way back to the host.
    void setUpFocusOrder();
    void giveFocusBack();
    bool passKeyToHost(const juce::KeyPress& key);
    void watchWindowKeys();
    void showParameterMenu(juce::Component& target, juce::RangedAudioParameter& parameter,
                           std::function<void()> typeValue, std::function<void()> reset);

    void setUpTapControl();
    bool tapKey(const juce::KeyPress& key);
    // Sets VESK's own tempo as one step named `what` (joining the steps of the same tap run).
    void setOwnTempo(const engine::OwnTempo::Choice& choice, const juce::String& what, int run = 0);
    bool tempoIsTheHosts() const { return syncShown && tempoSourceShown == engine::TempoSource::host; }

    // Logo menu and panels.
    void showLogoMenu();
    void handleMenuResult(int itemId);
    void resetAllParameters();
    void showPanel(OverlayPanel& panel);
    void hidePanels();

    // Presets and the A/B compare.
    settings::PresetFolder presetFolder() const;
    bool hasPresetFile() const;
    void showPresetMenu();
    void showCopyMenu();
    void loadPreset(const engine::Preset& preset);
    bool loadUserPreset(const juce::String& file);
    void saveCurrentPreset();
    void writePreset(const juce::String& folder, const juce::String& name, bool replace);
    void askToSavePresetAs();
    void askToRenamePreset();
    void renamePreset(const juce::String& name, bool replace);
    void askToDeletePreset();
    void showPresetFolder();
    void selectSlot(int slot);
    void copySlot(engine::SoundSlots::Slot from, engine::SoundSlots::Slot to);
    void changeSoundAsOneStep(const juce::String& what, const std::function<void()>& change);
    void afterSoundChanged();
    void refreshPresetViews();

    // Painting: the parts of the window that the editor draws itself.
    void paintDecorations(juce::Graphics& g) const;
    void paintGlowingParts(juce::Graphics& g) const;
    void paintLiterally(juce::Graphics& g) const;

    // What the tick hands on to the parts, each of which repaints only on a change. The glow's
    // look moves only with the tick (its pacer counts ticks); the views follow any change.
    void followPublishedTimes();
    void followGlow();
    void refreshViews();
    void refreshReadouts();
    void applyScale();

    float value(const char* paramId) const;
    EchoAnimation::Inputs echoInputs() const;

    engine::DelayProcessor& delayProcessor;
    KnobLook knobLook;
    PanelLook panelLook;
    EditorTooltips tooltipWindow{this};
    LogoButton logoButton;
    SettingsPanel settingsPanel;
    AboutPanel aboutPanel;
    PresetPanel presetPanel;
    std::array<Knob, numKnobs> knobs;
    Plaque plaque;
    Plaque tapPlaque;
    std::function<double()> tapClock;
    double tapLitUntil = 0.0; // the tap clock's seconds: TAP lights briefly at each tap
    int tapRun = 0;           // the taps since the last pause, which are one step
    ValueEntry valueEntry;
    PresetBar presetBar;
    Plaque slotSwitch;
    juce::TextButton copyButton{"COPY"};
    std::vector<settings::PresetFolder::Entry> userPresets; // as the last menu or step found them
    int slotShown = 0;
    EchoAnimation echo;
    float inputMeter[2]{};
    float outputMeter[2]{};
    bool syncShown = true;
    bool rendererChosen = false;
    bool fittedOnScreen = false; // the size checked against the display the editor is on

    EditorBackdrop backdrop{[this](juce::Graphics& g) { paintDecorations(g); }};
    LevelMeter inputMeterView{"IN"}, outputMeterView{"OUT"};
    EchoDisplay echoDisplay{echo};
    AudioStatusBar audioStatusBar;
    AudioStatus* audioStatus = nullptr;
    TapeDiagram tapeDiagram;
    FilterCurve filterCurve;
    std::array<std::unique_ptr<ValueReadout>, numKnobs> readouts;

    float hostScale = 1.0f;
    GlowLook glowShown; // what the glow does to the picture, in the steps the pacer allows
    RepaintPacer glowPacer;
    mutable LogoLight logoLight;
    int lastBlockCount = -1;
    int ticksWithoutBlocks = 0;
    float delayMsShown = 0.0f, bpmShown = 0.0f;
    engine::TempoSource tempoSourceShown = engine::TempoSource::fallback;

    // Keys that reach the window while no control has the focus (the pointer over the editor,
    // the keyboard with the host) come to the window's own component, above the editor.
    struct WindowKeys : juce::KeyListener
    {
        explicit WindowKeys(DelayEditor& e) : editor(e) {}
        bool keyPressed(const juce::KeyPress& key, juce::Component*) override
        {
            return editor.passKeyToHost(key);
        }
        DelayEditor& editor;
    };
    WindowKeys windowKeys{*this};
    juce::Component::SafePointer<juce::Component> keyWindow;

    AnimationClock clock{*this, [this] { tick(); }}; // last: it stops before anything it ticks goes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DelayEditor)
};
} // namespace vesk::gui
