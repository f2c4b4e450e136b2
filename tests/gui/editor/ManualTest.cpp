// The user's manual describes the controls the editor has: its table of controls names every
// knob and switch by its label and every parameter by the name hosts show, with the parameter's
// range and default as the parameter table holds them, and nothing that is not there.
#include "EditorFixture.h"
#include "engine/ParameterLayout.h"

#include <map>

using namespace vesk;

namespace
{
struct ManualRow
{
    juce::String control, hostName, range, defaultValue;
};

juce::String cell(const juce::StringArray& cells, int index)
{
    return cells[index].trim().unquoted().removeCharacters("`*");
}

// The rows of the table under the heading whose columns start with "Control | Host name".
std::vector<ManualRow> controlsTable(const juce::String& manual)
{
    std::vector<ManualRow> rows;
    bool inTable = false;
    for (const auto& line : juce::StringArray::fromLines(manual))
    {
        const auto trimmed = line.trim();
        if (!inTable)
        {
            inTable = trimmed.startsWith("| Control | Host name | Range | Default |");
            continue;
        }
        if (!trimmed.startsWith("|"))
            break;
        if (trimmed.startsWith("|---"))
            continue;
        auto cells = juce::StringArray::fromTokens(trimmed.substring(1), "|", "");
        rows.push_back({cell(cells, 0), cell(cells, 1), cell(cells, 2), cell(cells, 3)});
    }
    return rows;
}

juce::String number(float v)
{
    return v == std::round(v) ? juce::String(juce::roundToInt(v)) : juce::String(v);
}

juce::String withUnit(float v, const char* unit)
{
    return number(v) + (juce::String(unit).isEmpty() ? "" : " " + juce::String(unit));
}

// How the manual writes a parameter's range and default.
std::pair<juce::String, juce::String> rangeAndDefault(const engine::ParameterSpec& p)
{
    using Kind = engine::ParameterSpec::Kind;
    switch (p.kind)
    {
    case Kind::toggle:
        return {"off or on", p.defaultValue > 0.5f ? "on" : "off"};
    case Kind::noteValue:
    {
        const auto choices = engine::noteValueChoices();
        return {choices[0] + " to " + choices[choices.size() - 1], choices[juce::roundToInt(p.defaultValue)]};
    }
    case Kind::continuous:
        break;
    }
    return {number(p.start) + " to " + withUnit(p.end, p.label), withUnit(p.defaultValue, p.label)};
}

// A control's label without what the manual adds in brackets ("TIME (SYNC on)").
juce::String labelOf(const juce::String& control)
{
    return control.upToFirstOccurrenceOf("(", false, false).trim();
}

class Manual : public test::EditorFixture
{
protected:
    void SetUp() override
    {
        rows = controlsTable(juce::File(VESK_MANUAL).loadFileAsString());
        ASSERT_FALSE(rows.empty()) << "no table of controls in " << VESK_MANUAL;

        auto& e = open();
        for (int i = 0; i < gui::DelayEditor::numKnobs; ++i)
            editorLabels[e.getKnob(i).label] = e.getKnob(i).paramId;
        for (const auto& item : e.getPlaque().items)
            editorLabels[item] = "";
    }

    std::vector<ManualRow> rows;
    std::map<juce::String, juce::String> editorLabels; // label -> the knob's parameter ("" for a switch)
};
} // namespace

TEST_F(Manual, EveryParameterHasOneRowWithItsRangeAndDefault)
{
    for (const auto& p : engine::parameterTable())
    {
        SCOPED_TRACE(p.id);
        const auto [range, defaultValue] = rangeAndDefault(p);
        int found = 0;
        for (const auto& row : rows)
            if (row.hostName == p.name)
            {
                ++found;
                EXPECT_EQ(row.range, range);
                EXPECT_EQ(row.defaultValue, defaultValue);
            }
        EXPECT_EQ(found, 1) << "rows for the parameter named \"" << p.name << "\"";
    }
}

TEST_F(Manual, EveryRowIsAControlOfTheEditorAndEveryControlHasARow)
{
    std::map<juce::String, juce::String> hostNameOf;
    for (const auto& p : engine::parameterTable())
        hostNameOf[p.id] = p.name;

    for (const auto& row : rows)
    {
        EXPECT_EQ(editorLabels.count(labelOf(row.control)), 1u) << "\"" << row.control << "\" is no control";
        bool isParameter = false;
        for (const auto& p : engine::parameterTable())
            isParameter = isParameter || row.hostName == p.name;
        EXPECT_TRUE(isParameter) << "\"" << row.hostName << "\" is no parameter";
    }

    for (const auto& [label, paramId] : editorLabels)
    {
        SCOPED_TRACE(label);
        bool described = false;
        for (const auto& row : rows)
            if (labelOf(row.control) == label)
            {
                described = true;
                // A knob's row names the knob's own parameter (TIME also has the milliseconds row).
                if (paramId.isNotEmpty() && row.hostName != hostNameOf[paramId])
                {
                    EXPECT_TRUE(paramId == "time" && row.hostName == hostNameOf["timems"]) << row.hostName;
                }
            }
        EXPECT_TRUE(described);
    }
}
