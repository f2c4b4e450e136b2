#pragma once

#include "AudioFiles.h"
#include "engine/ParameterIds.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <vector>

// What the plug-in tests compare a host's render with the renderer's by: the input, the settings
// and the first sample where two renders part.
namespace vesk::test
{
struct Setting
{
    const char* id;
    float plain;
};

// Decaying noise bursts after `leadIn` seconds of silence, the same in every channel or not.
inline juce::AudioBuffer<float> bursts(int channels, double rate, double seconds, double leadIn)
{
    juce::Random random(17);
    juce::AudioBuffer<float> audio(channels, static_cast<int>(rate * seconds));
    audio.clear();
    for (int start = static_cast<int>(rate * leadIn); start + 3000 < audio.getNumSamples(); start += 11000)
        for (int i = 0; i < 3000; ++i)
            for (int ch = 0; ch < channels; ++ch)
                audio.setSample(ch, start + i, (random.nextFloat() * 1.6f - 0.8f) * (1.0f - i / 3000.0f));
    return audio;
}

inline juce::AudioBuffer<float> readBack(const juce::File& file)
{
    auto read = tools::readAudioFile(file);
    return read ? read->samples : juce::AudioBuffer<float>();
}

// The first sample where the two differ, as text; empty when they are equal.
inline juce::String firstDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return "shapes differ: " + juce::String(a.getNumChannels()) + "x" + juce::String(a.getNumSamples()) +
               " and " + juce::String(b.getNumChannels()) + "x" + juce::String(b.getNumSamples());
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample(ch, i) != b.getSample(ch, i))
                return "channel " + juce::String(ch) + ", sample " + juce::String(i) + ": " +
                       juce::String(a.getSample(ch, i), 9) + " against " +
                       juce::String(b.getSample(ch, i), 9);
    return {};
}

// "ID=VALUE" with the float's shortest exact text ("0", "777.700012").
inline juce::String settingText(const Setting& s)
{
    char value[32];
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(s.plain));
    return juce::String(s.id) + "=" + juce::String(value);
}

// Every parameter away from its default.
inline const std::vector<Setting> everyParameter{
    {engine::ParameterIds::sync, 0.0f},       {engine::ParameterIds::time, 9.0f},
    {engine::ParameterIds::timems, 777.7f},   {engine::ParameterIds::offset, 12.5f},
    {engine::ParameterIds::feedback, 63.0f},  {engine::ParameterIds::mix, 55.0f},
    {engine::ParameterIds::pingpong, 1.0f},   {engine::ParameterIds::lowcut, 250.0f},
    {engine::ParameterIds::highcut, 4321.0f}, {engine::ParameterIds::drive, 20.0f},
    {engine::ParameterIds::mod, 35.0f},       {engine::ParameterIds::duck, 45.0f},
    {engine::ParameterIds::width, 70.0f},     {engine::ParameterIds::dry, 0.0f}};
} // namespace vesk::test
