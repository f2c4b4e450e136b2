// Entry point of the tests that need no GUI: the framework's message manager (a processor's
// parameter state runs a timer) and the test environment, nothing else.
#include "EnvironmentVariable.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

#if !JUCE_WINDOWS
    // A framework with GUI code that a test binary might still carry must not find a display.
    vesk::test::setEnvironmentVariable("DISPLAY", ":99999");
#endif

    const juce::ScopedJuceInitialiser_GUI messageManager;
    const vesk::test::TestEnvironment environment;
    return RUN_ALL_TESTS();
}
