// Entry point of the tests that need no GUI: the framework's message manager (a processor's
// parameter state runs a timer) and the test environment, nothing else.
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    // A framework with GUI code that a test binary might still carry must not find a display.
    setenv("DISPLAY", ":99999", 1);

    const juce::ScopedJuceInitialiser_GUI messageManager;
    const vesk::test::TestEnvironment environment;
    return RUN_ALL_TESTS();
}
