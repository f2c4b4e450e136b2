// What the tools' --set reads: a value the way the parameter reads a host's typed text (with or
// without its unit, or a scaled unit), and the refusals a tool reports.
#include "ParameterSettings.h"
#include "ProcessorHarness.h"
#include "ToolError.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
using namespace vesk;
using engine::ParameterIds;
} // namespace

// Compares exactly, in the parameter's own unit: timems counts in milliseconds, so "0.3 s" must
// come back as 300, and highcut in Hz, so "7 kHz" is 7000. A choice gives its index, so "1/8D" and
// a bare "3" are both accepted for time.
TEST(ToolSettings, ReadValuesAsTheParameterReadsTypedText)
{
    test::ProcessorHarness h;
    const struct
    {
        const char* id;
        const char* text;
        float plain;
    } cases[] = {
        {ParameterIds::timems, "300", 300.0f},     {ParameterIds::timems, "300 ms", 300.0f},
        {ParameterIds::timems, "0.3 s", 300.0f},   {ParameterIds::timems, " 1.5s ", 1500.0f},
        {ParameterIds::highcut, "7 kHz", 7000.0f}, {ParameterIds::lowcut, "120Hz", 120.0f},
        {ParameterIds::mix, "55 %", 55.0f},        {ParameterIds::offset, "-12.5", -12.5f},
        {ParameterIds::time, "1/8D", 6.0f},        {ParameterIds::time, "3", 3.0f},
        {ParameterIds::sync, "off", 0.0f},         {ParameterIds::pingpong, "1", 1.0f},
    };
    // EXPECT keeps the loop going after a mismatch, and the printed id and text tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(tools::plainValueFromText(h.processor.parameters, c.id, c.text), c.plain)
            << c.id << "=" << c.text;
}

// Each row must throw a ToolError whose text contains the row's message, so a row may give the
// whole sentence or just the part that matters.
TEST(ToolSettings, RefuseWhatIsNotAValueOfTheParameter)
{
    test::ProcessorHarness h;
    const struct
    {
        const char* id;
        const char* text;
        const char* message;
    } cases[] = {
        {ParameterIds::timems, "3 kHz", "--set timems takes a number, in ms or with its unit, not '3 kHz'"},
        {ParameterIds::timems, "0,3 s", "takes a number"},
        {ParameterIds::timems, "3 s", "--set timems is out of range: 3 s (allowed 1 to 2000 ms)"},
        {ParameterIds::mix, "nan", "takes a number"},
        {ParameterIds::mix, "", "takes a number"},
        {ParameterIds::time, "1/5", "takes an index 0-11"},
    };
    for (const auto& c : cases)
    {
        try
        {
            // The value is dropped because a normal return is already the failure: the next line
            // then reports which text was accepted.
            tools::plainValueFromText(h.processor.parameters, c.id, c.text);
            ADD_FAILURE() << c.id << "=" << c.text << " was read";
        }
        catch (const tools::ToolError& e)
        {
            // Searches the text instead of comparing it whole, which lets "takes a number" match
            // whatever surrounds it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
