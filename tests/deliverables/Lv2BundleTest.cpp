// VESK.lv2 as the build leaves it: its files, what its library exports, what the LV2 validator
// and lilv make of its description, and that the description says what the processor is.
#include "Lv2Programs.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using vesk::engine::DelayProcessor;

namespace
{
const juce::File bundle{VESK_LV2_BUNDLE};
const juce::String uri{VESK_LV2_URI};
// A namespace prefix: a term is appended to form the full URI, as in lv2 + "DelayPlugin" below.
constexpr const char* lv2 = "http://lv2plug.in/ns/lv2core#";
constexpr const char* units = "http://lv2plug.in/ns/extensions/units#";

// Full paths, because the validator gets them as arguments, and sorted so that its command line is
// the same on each run.
juce::StringArray ttlFiles()
{
    juce::StringArray files;
    for (const auto& f : bundle.findChildFiles(juce::File::findFiles, false, "*.ttl"))
        files.add(f.getFullPathName());
    files.sort(false);
    return files;
}

// The host runs once, at the first call, and its result is kept in a function-local static. Later
// calls read the same JSON, and references or pointers into it stay valid until the program ends.
const juce::var& described()
{
    static const auto run = runLv2Host({"describe", uri});
    return run.json;
}

// Returns the first entry whose `key` has this value, or null when there is none or `list` is no
// array. The pointer leads into `list` itself, so it is good only as long as that value lives;
// callers assert it before use.
const juce::var* findBy(const juce::var& list, const char* key, const juce::String& value)
{
    if (const auto* items = list.getArray())
        for (const auto& item : *items)
            if (item[key].toString() == value)
                return &item;
    return nullptr;
}
} // namespace

TEST(Lv2Bundle, HoldsTheLibraryAndItsThreeDescriptions)
{
    juce::StringArray names;
    for (const auto& f : bundle.findChildFiles(juce::File::findFiles, false))
        names.add(f.getFileName());
    names.sort(false);
    // The comparison is exact, so an extra file in the bundle fails just as a missing one does.
    // Names are sorted first because the folder may list them in any order.
    EXPECT_EQ(names, (juce::StringArray{"dsp.ttl", "libVESK.so", "manifest.ttl", "ui.ttl"}));
    EXPECT_EQ(bundle.getFileName(), "VESK.lv2");
}

TEST(Lv2Bundle, ExportsThePluginAndUiDescriptorsAndNothingElse)
{
    // nm -D lists the dynamic symbols and --defined-only drops those the library merely imports,
    // which leaves what it exports to a host.
    const auto run =
        runCommand({"nm", "-D", "--defined-only", bundle.getChildFile("libVESK.so").getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    juce::StringArray symbols;
    for (const auto& line : juce::StringArray::fromLines(run.output))
        if (line.isNotEmpty())
            symbols.add(line.fromLastOccurrenceOf(" ", false, false));
    symbols.sort(false);
    EXPECT_EQ(symbols, (juce::StringArray{"lv2_descriptor", "lv2ui_descriptor"}));
}

TEST(Lv2Bundle, PassesTheLv2ValidatorWithoutErrorsOrWarnings)
{
    juce::StringArray command{"lv2_validate"};
    command.addArray(ttlFiles());
    // The program's name plus three descriptions. Without this check the validator could pass on
    // fewer files than the bundle should have.
    ASSERT_EQ(command.size(), 4);
    const auto run = runCommand(command);
    const auto report = run.output + run.errors;
    EXPECT_EQ(run.exitCode, 0) << report;
    // Asks for the summary line as well as the exit code, which shows that the validator got as
    // far as counting.
    EXPECT_TRUE(report.contains("Found 0 errors")) << report;
    // Collects the single complaints so that a failure names them; this is also the check that
    // turns warnings into failures.
    juce::StringArray complaints;
    for (const auto& line : juce::StringArray::fromLines(report))
        if (line.startsWith("error:") || line.startsWith("warning:"))
            complaints.add(line);
    EXPECT_EQ(complaints, juce::StringArray()) << report;
}

TEST(Lv2Bundle, LilvFindsVeskByMorvAsADelayPluginWithAnX11Ui)
{
    const auto run = runCommand({"lv2info", uri}, {lv2Path()});
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    juce::StringArray fields;
    // Trimming removes the indentation of the report. The checks below match whole lines, so the
    // spacing between a field's name and its value has to agree too.
    for (const auto& line : juce::StringArray::fromLines(run.output))
        fields.add(line.trim());
    // Port 6 is the latency port in the port table further down: four audio ports take 0 to 3, the
    // two sequences 4 and 5. Moving a port changes this line too.
    for (const auto* expected :
         {"Name:              VESK", "Class:             Delay Plugin", "Author:            Morv",
          "Has latency:       yes, reported by port 6", "Class:  http://lv2plug.in/ns/extensions/ui#X11UI",
          "Extension Data:    http://lv2plug.in/ns/ext/state#interface"})
        EXPECT_TRUE(fields.contains(expected)) << expected << "\n" << run.output;
    EXPECT_TRUE(fields.contains(uri + ":UI")) << run.output;

    // The manifest names the one library for the plug-in and its UI, and every factory preset.
    int binaries = 0;
    // The line has to start with the field and end with the library's path. One such line belongs
    // to the plug-in and one to its UI, which makes the 2 expected below.
    for (const auto& field : fields)
        binaries += field.startsWith("Binary:") && field.endsWith("/VESK.lv2/libVESK.so") ? 1 : 0;
    EXPECT_EQ(binaries, 2) << run.output;
    const int presets = fields.indexOf("Presets:");
    // indexOf gives -1 when the heading is missing, and the loop would then collect from the top
    // of the report.
    ASSERT_GE(presets, 0) << run.output;
    juce::StringArray listed, bank;
    // The preset list runs from the line after its heading to the first blank line, which trimming
    // has made empty.
    for (int i = presets + 1; i < fields.size() && fields[i].isNotEmpty(); ++i)
        listed.add(fields[i]);
    for (const auto& preset : vesk::engine::factoryPresets())
        bank.add(preset.name);
    // Only the set of names is compared here, so both lists are sorted; the next test ties each
    // preset to its place in the bank.
    listed.sort(false);
    bank.sort(false);
    EXPECT_EQ(listed, bank) << run.output;
    EXPECT_EQ(assertionLines(run.errors), juce::StringArray()) << run.errors;
}

// Each factory preset recalls its program and carries the values it sets under the parameters'
// URIs, in the order of the program list, as the bank says. The statements are read as N-Triples
// (lilv's own nodes do not take xsd:float literals, its state loading does).
TEST(Lv2Bundle, ListsEachFactoryPresetWithTheProgramItRecallsAndTheValuesItSets)
{
    const auto* presets = described()["presets"].getArray();
    ASSERT_NE(presets, nullptr);
    const auto& bank = vesk::engine::factoryPresets();
    ASSERT_EQ(static_cast<size_t>(presets->size()), bank.size());

    const auto triples = runCommand({"sordi", bundle.getChildFile("manifest.ttl").getFullPathName()});
    ASSERT_EQ(triples.exitCode, 0) << triples.errors;
    // preset -> state node, and node -> property -> object.
    std::map<juce::String, juce::String> stateOf;
    // Subject, then property, then object. Each property keeps one object, the last one read.
    std::map<juce::String, std::map<juce::String, juce::String>> statements;
    for (const auto& line : juce::StringArray::fromLines(triples.output))
    {
        // The closing " ." is cut off, then the line is split at spaces outside quotes, giving
        // subject, property and object. Empty lines have fewer than three parts and are skipped.
        auto parts = juce::StringArray::fromTokens(line.upToLastOccurrenceOf(" .", false, false), " ", "\"");
        if (parts.size() < 3)
            continue;
        // Joins everything from the third part on, so an object that was split is whole again.
        const auto object = parts.joinIntoString(" ", 2);
        // Properties lose their angle brackets so that they can be looked up by plain URI.
        // Subjects and objects stay as written, because a state node found as an object is looked
        // up again as a subject.
        statements[parts[0]][parts[1].removeCharacters("<>")] = object;
        if (parts[1] == "<http://lv2plug.in/ns/ext/state#state>")
            stateOf[parts[0]] = object;
    }

    const auto& table = vesk::engine::parameterTable();
    for (size_t i = 0; i < bank.size(); ++i)
    {
        // Preset URIs count from 1 and programs from 0: for i = 0 the preset is :preset1 and its
        // Program is "0".
        const auto presetUri = uri + ":preset" + juce::String(static_cast<int>(i) + 1);
        SCOPED_TRACE(bank[i].name);
        const auto* preset = findBy(described()["presets"], "uri", presetUri);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ((*preset)["label"].toString(), bank[i].name);
        // Asserted first because operator[] on the map would otherwise add an empty entry for a
        // missing preset and hide the real cause.
        ASSERT_EQ(stateOf.count("<" + presetUri + ">"), 1u);
        const auto& state = statements[stateOf["<" + presetUri + ">"]];
        EXPECT_EQ(state.at(uri + ":Program"),
                  "\"" + juce::String(static_cast<int>(i)) + "\"^^<http://www.w3.org/2001/XMLSchema#int>");
        const auto values = bank[i].values();
        int given = 0;
        for (size_t k = 0; k < table.size(); ++k)
        {
            const auto key = uri + ":" + table[k].id;
            // Not a failure by itself, since some parameters stay out of presets. The check on
            // inPresets and the count after the loop together prove that exactly the rows marked
            // inPresets are given.
            if (state.count(key) == 0)
                continue;
            ++given;
            const auto text = state.at(key);
            EXPECT_TRUE(text.endsWith("\"^^<http://www.w3.org/2001/XMLSchema#float>")) << text;
            // The number stands between the first two quotes: "0.5"^^<...#float> gives 0.5.
            // values[k] belongs to table[k], so both are read with the same index.
            EXPECT_FLOAT_EQ(text.fromFirstOccurrenceOf("\"", false, false)
                                .upToFirstOccurrenceOf("\"", false, false)
                                .getFloatValue(),
                            values[k])
                << key;
            EXPECT_TRUE(table[k].inPresets) << key;
        }
        EXPECT_EQ(given, static_cast<int>(std::count_if(table.begin(), table.end(),
                                                        [](const auto& row) { return row.inPresets; })));
    }
}

TEST(Lv2Bundle, DescribesVeskAsADelayWithItsOwnUi)
{
    const auto& d = described();
    EXPECT_EQ(d["uri"].toString(), uri);
    EXPECT_EQ(d["name"].toString(), "VESK");
    EXPECT_EQ(d["author"].toString(), "Morv");
    EXPECT_EQ(d["class"].toString(), juce::String(lv2) + "DelayPlugin");
    const auto* uis = d["uis"].getArray();
    ASSERT_NE(uis, nullptr);
    // Has to hold before getReference(0), which needs an existing element.
    ASSERT_EQ(uis->size(), 1);
    EXPECT_EQ(uis->getReference(0)["uri"].toString(), uri + ":UI");
    EXPECT_EQ(uis->getReference(0)["type"].toString(), "http://lv2plug.in/ns/extensions/ui#X11UI");
}

TEST(Lv2Bundle, HasStereoAudioPortsControlSequencesAndTheDesignatedControlPorts)
{
    struct Port
    {
        const char* symbol;
        const char* kind;
        bool input;
        const char* designation;
    };
    // A row's position is the port's index, since hosts connect ports by number; the order here is
    // therefore part of what is tested.
    const Port expected[] = {
        {"audio_in_1", "audio", true, "http://lv2plug.in/ns/ext/port-groups#left"},
        {"audio_in_2", "audio", true, "http://lv2plug.in/ns/ext/port-groups#right"},
        {"audio_out_1", "audio", false, "http://lv2plug.in/ns/ext/port-groups#left"},
        {"audio_out_2", "audio", false, "http://lv2plug.in/ns/ext/port-groups#right"},
        {"in", "atom", true, "http://lv2plug.in/ns/lv2core#control"},
        {"out", "atom", false, "http://lv2plug.in/ns/lv2core#control"},
        {"latency", "control", false, "http://lv2plug.in/ns/lv2core#latency"},
        {"freeWheeling", "control", true, "http://lv2plug.in/ns/lv2core#freeWheeling"},
        {"enabled", "control", true, "http://lv2plug.in/ns/lv2core#enabled"},
    };
    const auto* ports = described()["ports"].getArray();
    ASSERT_NE(ports, nullptr);
    // Equal lengths keep expected[i] in range in the loop below.
    ASSERT_EQ(ports->size(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < ports->size(); ++i)
    {
        const auto& p = ports->getReference(i);
        const auto& e = expected[i];
        SCOPED_TRACE(e.symbol);
        EXPECT_EQ(static_cast<int>(p["index"]), i);
        EXPECT_EQ(p["symbol"].toString(), e.symbol);
        EXPECT_EQ(p["kind"].toString(), e.kind);
        EXPECT_EQ(static_cast<bool>(p["input"]), e.input);
        EXPECT_EQ(p["designation"].toString(), e.designation);
    }
    EXPECT_EQ(static_cast<int>(described()["latency_port"]), 6);
    const auto* latency = findBy(described()["ports"], "symbol", "latency");
    ASSERT_NE(latency, nullptr);
    EXPECT_EQ((*latency)["unit"].toString(), juce::String(units) + "frame");
}

TEST(Lv2Bundle, OffersTheProcessorsParametersWithTheirLabelsRangesDefaultsAndUnits)
{
    // The units hosts show for the processor's labels.
    const std::map<juce::String, juce::String> unitOfLabel{{"", ""}, {"ms", "ms"}, {"%", "pc"}, {"Hz", "hz"}};
    // The expected values come from a live processor, so a changed range or default needs no edit
    // here, only a description generated to match.
    DelayProcessor processor;
    const auto& parameters = described()["parameters"];
    // With equal counts, finding each of the processor's parameters by its URI also shows that the
    // description has no extra ones.
    ASSERT_EQ(parameters.size(), processor.getParameters().size());

    for (const auto* p : processor.getParameters())
    {
        // The plain base class knows only normalised values from 0 to 1; the parameter ID and the
        // range in real units need the ranged type.
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*>(p);
        ASSERT_NE(ranged, nullptr);
        SCOPED_TRACE(ranged->getParameterID());
        const auto* d = findBy(parameters, "uri", uri + ":" + ranged->getParameterID());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ((*d)["label"].toString(), p->getName(1024));
        EXPECT_EQ((*d)["range"].toString(), "http://lv2plug.in/ns/ext/atom#Float");
        EXPECT_FLOAT_EQ(static_cast<float>((*d)["minimum"]), ranged->getNormalisableRange().start);
        EXPECT_FLOAT_EQ(static_cast<float>((*d)["maximum"]), ranged->getNormalisableRange().end);
        // The processor keeps its default normalised, while the description states it in the
        // parameter's own units, so it is converted before comparing.
        EXPECT_FLOAT_EQ(static_cast<float>((*d)["default"]), ranged->convertFrom0to1(p->getDefaultValue()));
        // A label without an entry stops the test with a clear message, where at() on the next
        // line would throw. A parameter with a new label needs a new entry in the map.
        ASSERT_EQ(unitOfLabel.count(p->getLabel()), 1u) << "a label without an LV2 unit: " << p->getLabel();
        const auto unit = unitOfLabel.at(p->getLabel());
        // An empty label means that no unit is stated at all, not the bare prefix. "%" becomes the
        // prefix followed by "pc".
        EXPECT_EQ((*d)["unit"].toString(), unit.isEmpty() ? juce::String() : units + unit);

        // Switches and the note values: one named point per step, at the step's plain value.
        const auto* points = (*d)["scale_points"].getArray();
        ASSERT_NE(points, nullptr);
        if (!p->isDiscrete())
        {
            EXPECT_EQ(points->size(), 0);
            continue;
        }
        // Keyed by value, so the order in which the points are described does not matter, but a
        // missing, extra or differently named point does.
        std::map<float, juce::String> expected, found;
        for (int step = 0, steps = p->getNumSteps(); step < steps; ++step)
        {
            // Spreads the steps evenly from 0 to 1: a switch with two steps gives 0 and 1, four
            // steps give 0, 1/3, 2/3 and 1. It needs at least two steps, or the divisor would be
            // 0.
            const auto normalised = static_cast<float>(step) / static_cast<float>(steps - 1);
            expected[ranged->convertFrom0to1(normalised)] = p->getText(normalised, 1024);
        }
        for (const auto& point : *points)
            found[static_cast<float>(point["value"])] = point["label"].toString();
        EXPECT_EQ(found, expected);
    }
}

TEST(Lv2Bundle, NamesTheParametersByTheUrisHostsKeepInTheirProjects)
{
    // Made from the plug-in's URI and the parameter IDs, which therefore never change; a new
    // parameter only adds its own.
    const char* ids[] = {"sync",   "time",    "timems", "offset", "feedback", "mix",   "pingpong",
                         "lowcut", "highcut", "drive",  "mod",    "duck",     "width", "dry"};
    // The IDs are written out here instead of being read from the parameter table, because a
    // rename there would otherwise change both sides and pass. A new parameter has to be added to
    // this list.
    juce::StringArray expected, found;
    for (const auto* id : ids)
        expected.add(uri + ":" + id);
    // If there is no parameter list, `found` stays empty and the comparison below fails.
    if (const auto* parameters = described()["parameters"].getArray())
        for (const auto& p : *parameters)
            found.add(p["uri"].toString());
    expected.sort(false);
    found.sort(false);
    EXPECT_EQ(found, expected);
}

TEST(Lv2Install, PutsTheBundleWhereLv2HostsLookForIt)
{
    const TempFolder home;
    const auto install = runCommand({VESK_INSTALL_SCRIPT, "--no-build", VESK_BUILD_DIR},
                                    {"HOME=" + home.path(""), "XDG_DATA_HOME="});
    ASSERT_EQ(install.exitCode, 0) << install.output << install.errors;

    const auto installed = home.file(".lv2/VESK.lv2");
    for (const auto& f : bundle.findChildFiles(juce::File::findFiles, false))
    {
        juce::MemoryBlock built, copied;
        // The contents are compared only after both files were read, so a file missing from the
        // installed copy fails under its own name.
        EXPECT_TRUE(f.loadFileAsData(built) &&
                    installed.getChildFile(f.getFileName()).loadFileAsData(copied) && built == copied)
            << f.getFileName();
    }
    EXPECT_FALSE(home.file(".lv2/VESK.lv2.new").exists());

    // A host on the default LV2 path (the user's ~/.lv2 first) finds the installed copy.
    const auto info =
        runCommand({"/usr/bin/env", "-u", "LV2_PATH", "lv2info", uri}, {"HOME=" + home.path("")});
    ASSERT_EQ(info.exitCode, 0) << info.output << info.errors;
    // Checking the bundle's location, and not just that the plug-in was found, rules out a copy
    // installed elsewhere on the machine.
    EXPECT_TRUE(info.output.contains("Bundle:            file://" + installed.getFullPathName() + "/"))
        << info.output;
}
