#pragma once

#include "ChildGroup.h"
#include "JackClickRecorder.h"
#include "ScreenGrab.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vesk::test
{
// The framework assertions in a program's log, but for those that are the machine's or the
// server's and not the program's: JUCE 8.0.11 and later assert when the ALSA sequencer cannot be
// opened for MIDI, as on a machine without /dev/snd/seq, each time after ALSA said so; and JUCE's
// JACK device asserts on the server's shutdown notice when a server goes away under it (with
// `serverStopped`). The audio depends on neither.
juce::StringArray frameworkAssertions(const juce::String& log, bool serverStopped = false);

// Everything the standalone needs around it, shared by the cases: a JACK server, an X server, a
// home folder holding the program's properties file and a data folder for the machine settings.
// Every process started here runs in a process group of its own and is ended with it, also when a
// case fails.
class StandaloneOnJack : public testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static juce::File log(const juce::String& name) { return folder->getChildFile(name); }
    static juce::String logs();

    // The JACK server, stopped as its user would stop it (SIGTERM) and started again under the
    // same name, so that the programs' settings still point at it.
    static void startServer();
    static void stopServer();

    void SetUp() override;
    void TearDown() override;

    // The framework's properties file, with these VALUE elements.
    static void writeProperties(const juce::String& values);
    // Input not muted, audio through the JACK server.
    static juce::String unmutedOnJack();

    // Quits the running copies as a user would (their windows, editors and processors close)
    // and waits until the server has let go of their clients. Nothing may assert on the way.
    void stopCopies();

    // Starts a copy of the program; with `waitForPorts`, waits until its JACK client is active
    // (the framework connects the two ins and outs to the system ports only after activating it).
    // `server` overrides the JACK server it looks for, `displayName` the X display.
    void startCopy(bool waitForPorts = true, const std::string& jackServer = {},
                   const std::string& displayName = {});

    // The case's own log of the program's output.
    juce::File copyLog() const;

    // The recorder, again, after the server came back.
    void reconnectRecorder();

    // A picture of what `displayName` (the suite's display by default) shows, kept beside the
    // build for looking at.
    juce::Image screenshot(const juce::String& name, const std::string& displayName = {});

    static juce::File* folder;
    static std::string server, display;
    static ChildGroup* jackd;
    static VirtualDisplay* xvfb;
    std::unique_ptr<ClickRecorder> recorder;
    std::vector<std::unique_ptr<ChildGroup>> copies;
    bool serverWasStopped = false; // allows the JACK device's assertion on the shutdown notice
};
} // namespace vesk::test
