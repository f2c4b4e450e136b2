// Test entry point: the framework initialised without a display, and every framework assertion
// turned into a test failure, so misuse of the framework cannot pass silently.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

namespace
{
class AssertionsFailTests : public juce::Logger
{
    void logMessage(const juce::String& message) override
    {
        if (message.startsWith("JUCE Assertion"))
            ADD_FAILURE() << message;
        else
            std::cerr << message << "\n";
    }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    // Every processor made by a test reads and writes machine settings here, never in the
    // user's own folder.
    const auto dataDir = juce::File::createTempFile("vesk-test-data");
    dataDir.createDirectory();
    setenv("VESK_DATA_DIR", dataDir.getFullPathName().toRawUTF8(), 1);

    const juce::ScopedJuceInitialiser_GUI framework;
    AssertionsFailTests logger;
    juce::Logger::setCurrentLogger(&logger);
    const int result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger(nullptr);
    dataDir.deleteRecursively();
    return result;
}
