#pragma once

// The interface of the module that hosts a VST3 through the framework's hosting classes
// (juce-host/JuceVst3Host.cpp): plain C, since the module carries a framework of its own.
extern "C"
{
    struct VeskJuceVst3Host;

    // Loads the bundle's first plug-in, stereo in and out, with the saved state `state` (`stateSize`
    // bytes), prepared for `sampleRate` and blocks of up to `maxBlockSize`, with a transport at
    // `tempo`. Null on failure, with the reason in `error`.
    typedef VeskJuceVst3Host* (*VeskJuceVst3HostOpen)(const char* bundle, double sampleRate, int maxBlockSize,
                                                      double tempo, const void* state, int stateSize,
                                                      char* error, int errorSize);

    // One block, from the two input channels to the two output channels.
    typedef void (*VeskJuceVst3HostProcess)(VeskJuceVst3Host* host, const float* const* inputs,
                                            float* const* outputs, int frames);

    typedef void (*VeskJuceVst3HostClose)(VeskJuceVst3Host* host);
}
