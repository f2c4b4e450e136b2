// VESK.clap as the CLAP checker clap-info sees it: it loads the module, creates and activates an
// instance, and reports the descriptor, ports, parameters and extensions as JSON.
#include "ClapPrograms.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

using namespace vesk::engine;

namespace
{
// Anything that is not an array, such as the void value a missing JSON key gives, yields an empty
// list, so a contains() check on it fails instead of crashing.
juce::StringArray strings(const juce::var& array)
{
    juce::StringArray result;
    if (const auto* items = array.getArray())
        for (const auto& item : *items)
            result.add(item.toString());
    return result;
}
} // namespace

TEST(ClapInfo, FindsVeskWithItsPortsParametersStateAndEditor)
{
    const auto run = runCommand({VESK_CLAP_INFO, VESK_CLAP_BUNDLE}, {"DISPLAY=:99999"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(assertionLines(run.errors), juce::StringArray()) << run.errors;
    // Exactly one plug-in, so that index 0 below is the only entry and nothing else in the module
    // goes unexamined.
    ASSERT_EQ(static_cast<int>(run.json["plugin_count"]), 1) << run.output;

    const auto plugin = run.json["plugins"][0];
    const auto descriptor = plugin["descriptor"];
    EXPECT_EQ(descriptor["id"].toString(), VESK_CLAP_ID);
    EXPECT_EQ(descriptor["name"].toString(), "VESK");
    EXPECT_EQ(descriptor["vendor"].toString(), "Morv");
    EXPECT_EQ(descriptor["version"].toString(), VESK_VERSION);
    // StringArray compares element by element, so the order of the features counts as well as
    // their names.
    EXPECT_EQ(strings(descriptor["features"]), juce::StringArray({"audio-effect", "delay", "stereo"}));

    const auto extensions = plugin["extensions"];
    const auto ports = extensions["clap.audio-ports"];
    for (const auto* side : {"input-ports", "output-ports"})
    {
        SCOPED_TRACE(side);
        // size() of a value that is no array is 0, so a missing port list stops the test here,
        // before [0] is read.
        ASSERT_EQ(ports[side].size(), 1);
        EXPECT_EQ(ports[side][0]["port-type"].toString(), "stereo");
        EXPECT_EQ(static_cast<int>(ports[side][0]["channel-count"]), 2);
        EXPECT_TRUE(strings(ports[side][0]["flags"]["fields"]).contains("CLAP_AUDIO_PORT_IS_MAIN"));
    }

    const auto params = extensions["clap.params"];
    // Equal counts come first because row i is then compared with param-info i: the module has to
    // offer the parameters in the table's order, with none added or left out.
    ASSERT_EQ(static_cast<int>(params["param-count"]), static_cast<int>(parameterTable().size()));
    for (size_t i = 0; i < parameterTable().size(); ++i)
    {
        const auto& row = parameterTable()[i];
        const auto info = params["param-info"][static_cast<int>(i)];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(info["name"].toString(), row.name);
        EXPECT_EQ(static_cast<double>(info["values"]["min"]), row.start);
        EXPECT_EQ(static_cast<double>(info["values"]["max"]), row.end);
        EXPECT_TRUE(strings(info["flags"]).contains("auto"));
    }

    // A missing key converts to false, so an absent extension fails just like one reported as not
    // implemented.
    EXPECT_TRUE(static_cast<bool>(extensions["clap.state"]["implemented"]));
    EXPECT_GT(static_cast<int>(extensions["clap.state"]["bytes-written"]), 8);
    EXPECT_TRUE(static_cast<bool>(extensions["clap.gui"]["implemented"]));
    EXPECT_TRUE(strings(extensions["clap.gui"]["api_supported"]).contains("x11"));
    EXPECT_EQ(static_cast<int>(extensions["clap.latency"]["latency"]), 0);
    // The tail the processor reports (10 s), in frames at the rate clap-info activates with.
    EXPECT_TRUE(static_cast<bool>(extensions["clap.tail"]["implemented"]));
}

// tools/install.sh into a fresh home folder; clap-info then looks through the folders CLAP hosts
// scan, as a host does, and finds the installed copy there.
TEST(ClapInfo, FindsTheInstalledPlugInWhereHostsLook)
{
    const TempFolder home;
    // HOME points at the temporary folder, and XDG_DATA_HOME is overridden too, so a value in the
    // tester's own environment cannot steer the install outside it.
    const auto install = runCommand({VESK_INSTALL_SCRIPT, "--no-build", VESK_BUILD_DIR},
                                    {"HOME=" + home.path(""), "XDG_DATA_HOME="});
    ASSERT_EQ(install.exitCode, 0) << install.output << install.errors;
    const auto installed = home.file(".clap/VESK.clap");
    juce::MemoryBlock built, copied;
    // The CLAP bundle is a single file here, so it can be read whole and compared byte for byte.
    // Both reads are asserted, since two blocks left empty would compare equal.
    ASSERT_TRUE(juce::File(VESK_CLAP_BUNDLE).loadFileAsData(built));
    ASSERT_TRUE(installed.loadFileAsData(copied));
    EXPECT_EQ(copied, built);
    EXPECT_TRUE(install.output.contains("install: plug-in   " + installed.getFullPathName()))
        << install.output;

    // This has to be the same HOME the install had: the scanner works out the user's .clap folder
    // from it.
    const auto scan = runCommand({VESK_CLAP_INFO, "--list-clap-files"}, {"HOME=" + home.path("")});
    ASSERT_EQ(scan.exitCode, 0) << scan.errors;
    EXPECT_TRUE(scan.output.contains(installed.getFullPathName())) << scan.output;
}
