#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    setenv("VESK_DATA_DIR", dataDir.getFullPathName().toRawUTF8(), 1);
    juce::Logger::setCurrentLogger(&logger);
}

TestEnvironment::~TestEnvironment()
{
    juce::Logger::setCurrentLogger(nullptr);
    dataDir.deleteRecursively();
}
} // namespace vesk::test
