// Entry point of the GUI tests. Components are painted offscreen without any display; binaries
// that open menus or windows link NeedsDisplay.cpp and get an X server of their own.
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>

extern "C" __attribute__((weak)) bool veskTestsNeedDisplay()
{
    return false;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    std::unique_ptr<vesk::test::VirtualDisplay> display;
    if (veskTestsNeedDisplay() && !testing::GTEST_FLAG(list_tests))
    {
        display = std::make_unique<vesk::test::VirtualDisplay>();
        if (!display->isRunning())
        {
            std::cerr << "could not start Xvfb\n";
            return 1;
        }
        setenv("DISPLAY", display->getName().c_str(), 1);
        // A console program is not a JUCE application, so it prepares Xlib for threads itself.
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
    const vesk::test::TestEnvironment environment;
    return RUN_ALL_TESTS();
}
