// libFuzzer's entry points, for one reader chosen at compile time (VESK_FUZZ_READER).
#include "ReaderChecks.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No settings file or display of this machine may play a part; the framework's message
    // manager exists, as in a host.
    // Kept until the process ends, never destroyed: static destructors would run after the
    // framework's own statics are gone.
    static const auto* dataFolder = new juce::TemporaryFile();
    setenv("VESK_DATA_DIR", dataFolder->getFile().getFullPathName().toRawUTF8(), 1);
    setenv("DISPLAY", ":99999", 1);
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused(framework);

    // What lives for the whole run is made now, so that it never counts as a leak of an input.
    const uint8_t nothing = 0;
    vesk::test::VESK_FUZZ_READER(&nothing, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto problem = vesk::test::VESK_FUZZ_READER(data, size);
    if (!problem.empty())
    {
        std::fprintf(stderr, "reader check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
