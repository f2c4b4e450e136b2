/*
 * Points the data folder variable at a new temporary folder and installs the logger that reports
 * assertions, both for the lifetime of the object.
 */
#include "TestEnvironment.h"

#include "EnvironmentVariable.h"

#include <gtest/gtest.h>

#include <iostream>

namespace vesk::test
{
void TestEnvironment::AssertionsFailTests::logMessage(const juce::String& message)
{
    if (message.startsWith("JUCE Assertion"))
        ADD_FAILURE() << message;
    else
        std::cerr << message << "\n";
}

TestEnvironment::TestEnvironment() : dataDir(juce::File::createTempFile("vesk-test-data"))
{
    dataDir.createDirectory();
    setEnvironmentVariable("VESK_DATA_DIR", dataDir.getFullPathName());
    juce::Logger::setCurrentLogger(&logger);
}

TestEnvironment::~TestEnvironment()
{
    // The logger is a member, so it is detached before it is destroyed.
    juce::Logger::setCurrentLogger(nullptr);
    dataDir.deleteRecursively();
}
} // namespace vesk::test
