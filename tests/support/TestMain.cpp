// Test entry point: the framework initialised without a display, and every framework assertion
// turned into a test failure, so misuse of the framework cannot pass silently.
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

// Binaries that open menus or windows link support/NeedsDisplay.cpp, which answers true.
extern "C" __attribute__((weak)) bool veskTestsNeedDisplay()
{
    return false;
}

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

    // Binaries that open menus or windows get an X server of their own. A console program is not
    // a JUCE application, so it must prepare Xlib for threads itself.
    std::unique_ptr<VirtualDisplay> display;
    if (veskTestsNeedDisplay() && !testing::GTEST_FLAG(list_tests))
    {
        display = std::make_unique<VirtualDisplay>();
        if (!display->isRunning())
        {
            std::cerr << "could not start Xvfb\n";
            return 1;
        }
        setenv("DISPLAY", display->getName().c_str(), 1);
        XInitThreads();
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    else
    {
        // Without a DISPLAY the framework tries ":0", which may be another test's server: point
        // it at one that cannot exist, so these tests stay headless.
        setenv("DISPLAY", ":99999", 1);
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    AssertionsFailTests logger;
    juce::Logger::setCurrentLogger(&logger);
    const int result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger(nullptr);
    dataDir.deleteRecursively();
    return result;
}
