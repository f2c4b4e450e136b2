#include "BundleDescription.h"

#include "ToolError.h"
#include "engine/FactoryPresets.h"
#include "engine/ParameterLayout.h"

#include <cstdio>
#include <map>

namespace vesk::tools
{
namespace
{
juce::StringArray readLines(const juce::File& file)
{
    if (!file.existsAsFile())
        fail("missing " + file.getFullPathName());
    return juce::StringArray::fromLines(file.loadFileAsString());
}

void writeLines(const juce::File& file, juce::StringArray lines)
{
    while (lines.size() > 0 && lines[lines.size() - 1].isEmpty())
        lines.remove(lines.size() - 1);
    if (!file.replaceWithText(lines.joinIntoString("\n") + "\n"))
        fail("cannot write " + file.getFullPathName());
}

// Removes `item` from the object list of the statement that starts at the line "\t<predicate>"
// (one object per line, each ending in " ," and the last in " ;" or " .").
void removeListItem(juce::StringArray& lines, const juce::String& predicate, const juce::String& item,
                    const juce::String& fileName)
{
    const int start = lines.indexOf("\t" + predicate);
    if (start < 0)
        fail(fileName + ": no " + predicate + " list");
    for (int i = start + 1; i < lines.size(); ++i)
    {
        const auto text = lines[i].trim();
        const auto terminator = text.getLastCharacter();
        const auto object = text.dropLastCharacters(1).trim();
        if (object == item)
        {
            if (terminator != ',') // the last object: its predecessor ends the list now
                lines.set(i - 1, lines[i - 1].trimEnd().dropLastCharacters(1) +
                                     juce::String::charToString(terminator));
            lines.remove(i);
            return;
        }
        if (terminator != ',')
            break;
    }
    fail(fileName + ": " + item + " is not in the " + predicate + " list");
}

juce::String unitFor(const juce::String& label)
{
    static const std::map<juce::String, juce::String> units{
        {"ms", "units:ms"}, {"s", "units:s"}, {"%", "units:pc"}, {"Hz", "units:hz"}, {"dB", "units:db"}};
    const auto found = units.find(label);
    if (found == units.end())
        fail("no LV2 unit for the label \"" + label + "\"");
    return found->second;
}

// A Turtle decimal (lilv reads decimals, not xsd:float literals).
juce::String decimal(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    juce::String result(text);
    return result.containsAnyOf(".e") ? result : result + ".0";
}

// A Turtle string literal.
juce::String quoted(const juce::String& text)
{
    return "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
}

juce::String parameterId(const juce::AudioProcessorParameter& parameter)
{
    if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*>(&parameter))
        return withId->getParameterID();
    fail("a parameter without an ID: " + parameter.getName(1024));
}
} // namespace

BundleDescription::BundleDescription(const juce::File& bundle, const juce::String& pluginUri)
    : folder(bundle), uri(pluginUri), manifest(readLines(bundle.getChildFile("manifest.ttl"))),
      dsp(readLines(bundle.getChildFile("dsp.ttl"))), ui(readLines(bundle.getChildFile("ui.ttl")))
{
}

void BundleDescription::complete(juce::AudioProcessor& processor)
{
    // The framework's helper rewrites the files at every link; a second run finds its own work.
    if (dsp.contains("\ta lv2:DelayPlugin , doap:Project ."))
        return;
    correctParameters(processor);
    correctMaintainer();
    addClassAndUnits(processor);
    correctUi();
    definePresetProperty();
    describePresets(processor);
}

void BundleDescription::save() const
{
    writeLines(folder.getChildFile("manifest.ttl"), manifest);
    writeLines(folder.getChildFile("dsp.ttl"), dsp);
    writeLines(folder.getChildFile("ui.ttl"), ui);
}

void BundleDescription::correctParameters(const juce::AudioProcessor& processor)
{
    int described = 0;
    for (const auto& line : dsp)
        described += line == "\ta lv2:Parameter ;" ? 1 : 0;
    if (described != processor.getParameters().size())
        fail("dsp.ttl describes " + juce::String(described) + " parameters, the processor has " +
             juce::String(processor.getParameters().size()));

    for (const auto* parameter : processor.getParameters())
    {
        const auto id = parameterId(*parameter);
        const int start = dsp.indexOf("plug:" + id);
        if (start < 0)
            fail("dsp.ttl does not describe the parameter " + id);

        // A parameter is no port: port properties do not apply to it.
        int end = start;
        std::vector<int> values;
        for (; end < dsp.size() && !dsp[end].endsWith(" ."); ++end)
        {
            if (dsp[end].startsWith("\tlv2:portProperty "))
                dsp.set(end, {});
            else if (dsp[end].startsWith("\t\trdf:value "))
                values.push_back(end);
        }
        if (values.empty())
            continue;

        // Enumeration values are plain values, in the same units as the range around them.
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*>(parameter);
        const int steps = parameter->getNumSteps();
        if (ranged == nullptr || static_cast<int>(values.size()) != steps)
            fail("dsp.ttl lists " + juce::String(static_cast<int>(values.size())) + " values for " + id);
        for (int i = 0; i < steps; ++i)
        {
            const auto plain = ranged->convertFrom0to1(static_cast<float>(i) / static_cast<float>(steps - 1));
            dsp.set(values[static_cast<size_t>(i)], "\t\trdf:value " + juce::String(plain) + " ;");
        }
    }
    dsp.removeEmptyStrings(false);
}

void BundleDescription::correctMaintainer()
{
    // Empty links would point at the file itself.
    dsp.removeString("\t\tfoaf:homepage <> ;");
    dsp.removeString("\t\tfoaf:mbox <> ;");
}

void BundleDescription::addClassAndUnits(const juce::AudioProcessor& processor)
{
    if (!dsp.contains("<" + uri + ">"))
        fail("dsp.ttl does not describe <" + uri + ">");
    dsp.addArray({"", "<" + uri + ">", "\ta lv2:DelayPlugin , doap:Project .", ""});
    for (const auto* parameter : processor.getParameters())
        if (const auto label = parameter->getLabel(); label.isNotEmpty())
            dsp.add("plug:" + parameterId(*parameter) + " units:unit " + unitFor(label) + " .");
}

void BundleDescription::correctUi()
{
    // The resize interface is extension data, "no user resize" only a feature; the options
    // interface is extension data, not a feature.
    removeListItem(ui, "lv2:extensionData", "ui:noUserResize", "ui.ttl");
    removeListItem(ui, "lv2:optionalFeature", "opts:interface", "ui.ttl");
}

void BundleDescription::definePresetProperty()
{
    // The framework's presets recall a program by this property of the plug-in's own.
    const auto program = "<" + uri + ":Program>";
    if (!manifest.joinIntoString("\n").contains(program))
        fail("manifest.ttl has no preset recalling " + program);
    manifest.addArray({"", program, "\ta <http://www.w3.org/1999/02/22-rdf-syntax-ns#Property> ;",
                       "\trdfs:label \"Program\" ;",
                       "\trdfs:comment \"The index of the program a preset recalls.\" ;",
                       "\trdfs:range xsd:int ."});
}
} // namespace vesk::tools

namespace vesk::tools
{
void BundleDescription::describePresets(juce::AudioProcessor& processor)
{
    // The framework lists each program as a preset that recalls it by its index; each gets the
    // values it sets as well, under the parameters' own URIs, so that a host or a reader of the
    // bundle sees what the preset holds. The recall itself stays with the program index.
    const auto& bank = engine::factoryPresets();
    const auto& table = engine::parameterTable();
    if (static_cast<size_t>(processor.getNumPrograms()) != bank.size())
        fail("the processor has " + juce::String(processor.getNumPrograms()) + " programs, the bank " +
             juce::String(static_cast<int>(bank.size())));
    for (size_t i = 0; i < bank.size(); ++i)
    {
        const auto index = juce::String(static_cast<int>(i));
        const int start =
            manifest.indexOf("<" + uri + ":preset" + juce::String(static_cast<int>(i) + 1) + ">");
        const auto label = "\trdfs:label \"" + processor.getProgramName(static_cast<int>(i)) + "\" ;";
        const auto state = "\tstate:state [ <" + uri + ":Program> \"" + index + "\"^^xsd:int ; ] .";
        if (start < 0 || manifest[start + 1] != "\ta pset:Preset ;" || manifest[start + 3] != label ||
            manifest[start + 4] != state || processor.getProgramName(static_cast<int>(i)) != bank[i].name)
            fail("manifest.ttl does not list the program " + index + " (" + bank[i].name + ") as expected");

        juce::StringArray lines{"\trdfs:label " + quoted(bank[i].name) + " ;",
                                "\trdfs:comment " + quoted(juce::String(bank[i].category)) + " ;",
                                "\tstate:state [", "\t\t<" + uri + ":Program> \"" + index + "\"^^xsd:int ;"};
        const auto values = bank[i].values();
        for (size_t k = 0; k < table.size(); ++k)
            if (table[k].inPresets)
                lines.add("\t\t<" + uri + ":" + table[k].id + "> \"" + decimal(values[k]) +
                          "\"^^xsd:float ;");
        lines.add("\t] .");
        manifest.removeRange(start + 3, 2);
        for (int k = 0; k < lines.size(); ++k)
            manifest.insert(start + 3 + k, lines[k]);
    }
}
} // namespace vesk::tools
