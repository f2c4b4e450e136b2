#pragma once

#include "EditorFixture.h"
#include "UiDriver.h"

#include <vector>

namespace vesk::test
{
// What a host hears from one parameter: its change gestures and values.
struct HostLog : juce::AudioProcessorParameter::Listener
{
    explicit HostLog(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~HostLog() override { parameter.removeListener(this); }
    void parameterValueChanged(int, float) override
    {
        ++changes;
        if (open == 0)
            ++changesOutsideGestures;
    }
    void parameterGestureChanged(int, bool starting) override
    {
        (starting ? begins : ends) += 1;
        open += starting ? 1 : -1;
    }
    // Gestures that began and ended, one after the other.
    bool gestures(int count) const { return begins == count && ends == count && open == 0; }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0, changesOutsideGestures = 0, open = 0;
};

// The editor in a window of its own, driven through the window as a user drives it.
class ControlsFixture : public EditorFixture
{
protected:
    gui::DelayEditor& openWindow()
    {
        auto& e = openOnScreen();
        e.stopTicking();
        pumpMessages(20);
        return e;
    }

    juce::RangedAudioParameter& param(const char* id) { return *processor.parameters.getParameter(id); }
    float normalised(const char* id) { return param(id).getValue(); }

    static juce::Point<float> centreOf(juce::Component& c)
    {
        return c.getLocalBounds().getCentre().toFloat();
    }
};
} // namespace vesk::test
