#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vesk::tools
{
// The Turtle files that the framework's helper writes into an LV2 bundle, completed and corrected
// from the processor itself: the plug-in's class, the parameters' units and enumeration values,
// and the statements the framework gets wrong for LV2 (properties of ports given to parameters,
// features listed as extension data and the other way round, an undefined preset property, empty
// links for a maintainer without a website or mail address), and the factory presets with the
// values they set beside the program they recall. Every edit must find what it expects
// or the build stops: a framework that writes something else needs a look, not a silent pass.
class BundleDescription
{
public:
    BundleDescription(const juce::File& bundle, const juce::String& pluginUri);

    void complete(juce::AudioProcessor& processor);
    void save() const;

private:
    void correctParameters(const juce::AudioProcessor& processor);
    void correctMaintainer();
    void addClassAndUnits(const juce::AudioProcessor& processor);
    void correctUi();
    void definePresetProperty();
    void describePresets(juce::AudioProcessor& processor);

    juce::File folder;
    juce::String uri;
    juce::StringArray manifest, dsp, ui;
};
} // namespace vesk::tools
