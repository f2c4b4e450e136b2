#pragma once

#include <juce_core/juce_core.h>

namespace vesk::test
{
// What every test binary sets up before its tests run: the machine settings of every processor a
// test makes go to a folder of their own, never to the user's, and every framework assertion is a
// test failure, so misuse of the framework cannot pass silently.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

private:
    struct AssertionsFailTests : juce::Logger
    {
        void logMessage(const juce::String& message) override;
    };

    juce::File dataDir;
    AssertionsFailTests logger;
};
} // namespace vesk::test
