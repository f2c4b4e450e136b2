/*
 * Holds the built-in bank of sounds as a table and turns its rows into presets. The table is built
 * once, on the first call of factoryPresets, and both the lookup by name and the callers that go
 * by position read that same vector. A row is only a list of ID and value pairs; values lays it
 * over the defaults in the order of parameterTable, and preset wraps the result with its name and
 * source. Because a position in the vector identifies a preset, the order of the rows matters as
 * much as their content.
 */
#include "engine/FactoryPresets.h"

#include "engine/ParameterLayout.h"

namespace vesk::engine
{
namespace
{
// Each made by ear on a plucked phrase, a drum loop and a spoken voice. The note values are the
// indices of the `time` choice: 0 1/32, 1 1/16T, 2 1/16, 3 1/16D, 4 1/8T, 5 1/8, 6 1/8D, 7 1/4T,
// 8 1/4, 9 1/4D, 10 1/2, 11 1/1.
std::vector<FactoryPreset> makeBank()
{
    // clang-format off
    return {
        {"Default", "Basic", {{"sync", 1}, {"time", 6}, {"timems", 300}, {"offset", 0}, {"feedback", 40}, {"mix", 30}, {"pingpong", 0}, {"lowcut", 120}, {"highcut", 7000}, {"drive", 0}, {"mod", 0}, {"duck", 0}, {"width", 100}}},
        {"Clean Quarter", "Basic", {{"sync", 1}, {"time", 8}, {"timems", 300}, {"offset", 0}, {"feedback", 30}, {"mix", 25}, {"pingpong", 0}, {"lowcut", 80}, {"highcut", 12000}, {"drive", 0}, {"mod", 0}, {"duck", 0}, {"width", 100}}},

        {"Rockabilly", "Slapback", {{"sync", 0}, {"time", 6}, {"timems", 95}, {"offset", 0}, {"feedback", 8}, {"mix", 38}, {"pingpong", 0}, {"lowcut", 150}, {"highcut", 5000}, {"drive", 30}, {"mod", 6}, {"duck", 0}, {"width", 0}}},
        {"Wide Slap", "Slapback", {{"sync", 0}, {"time", 6}, {"timems", 78}, {"offset", 40}, {"feedback", 5}, {"mix", 32}, {"pingpong", 0}, {"lowcut", 220}, {"highcut", 8500}, {"drive", 10}, {"mod", 0}, {"duck", 0}, {"width", 100}}},
        {"Vocal Slap", "Slapback", {{"sync", 0}, {"time", 6}, {"timems", 125}, {"offset", -8}, {"feedback", 12}, {"mix", 24}, {"pingpong", 0}, {"lowcut", 300}, {"highcut", 6000}, {"drive", 15}, {"mod", 3}, {"duck", 35}, {"width", 60}}},

        {"Tape Echo", "Tape Echo", {{"sync", 0}, {"time", 6}, {"timems", 330}, {"offset", 0}, {"feedback", 45}, {"mix", 32}, {"pingpong", 0}, {"lowcut", 160}, {"highcut", 4500}, {"drive", 35}, {"mod", 15}, {"duck", 0}, {"width", 50}}},
        {"Space Tape", "Tape Echo", {{"sync", 1}, {"time", 6}, {"timems", 300}, {"offset", 12}, {"feedback", 62}, {"mix", 34}, {"pingpong", 0}, {"lowcut", 200}, {"highcut", 3600}, {"drive", 45}, {"mod", 25}, {"duck", 0}, {"width", 75}}},
        {"Warm Quarter", "Tape Echo", {{"sync", 1}, {"time", 8}, {"timems", 300}, {"offset", 0}, {"feedback", 50}, {"mix", 30}, {"pingpong", 0}, {"lowcut", 110}, {"highcut", 2800}, {"drive", 25}, {"mod", 10}, {"duck", 0}, {"width", 40}}},

        {"Dub Echo", "Dub", {{"sync", 1}, {"time", 9}, {"timems", 300}, {"offset", 0}, {"feedback", 75}, {"mix", 38}, {"pingpong", 0}, {"lowcut", 320}, {"highcut", 2400}, {"drive", 55}, {"mod", 12}, {"duck", 0}, {"width", 80}}},
        {"Dub Spiral", "Dub", {{"sync", 1}, {"time", 6}, {"timems", 300}, {"offset", 0}, {"feedback", 95}, {"mix", 32}, {"pingpong", 1}, {"lowcut", 300}, {"highcut", 2300}, {"drive", 70}, {"mod", 18}, {"duck", 0}, {"width", 100}}},
        {"Steppers", "Dub", {{"sync", 1}, {"time", 5}, {"timems", 300}, {"offset", 0}, {"feedback", 65}, {"mix", 34}, {"pingpong", 1}, {"lowcut", 550}, {"highcut", 3000}, {"drive", 40}, {"mod", 6}, {"duck", 25}, {"width", 100}}},

        {"Eighth Bounce", "Ping-Pong", {{"sync", 1}, {"time", 5}, {"timems", 300}, {"offset", 0}, {"feedback", 50}, {"mix", 30}, {"pingpong", 1}, {"lowcut", 150}, {"highcut", 7500}, {"drive", 0}, {"mod", 0}, {"duck", 0}, {"width", 100}}},
        {"Dotted Bounce", "Ping-Pong", {{"sync", 1}, {"time", 6}, {"timems", 300}, {"offset", 0}, {"feedback", 55}, {"mix", 32}, {"pingpong", 1}, {"lowcut", 200}, {"highcut", 6000}, {"drive", 10}, {"mod", 5}, {"duck", 0}, {"width", 100}}},
        {"Triplet Bounce", "Ping-Pong", {{"sync", 1}, {"time", 4}, {"timems", 300}, {"offset", 0}, {"feedback", 48}, {"mix", 28}, {"pingpong", 1}, {"lowcut", 250}, {"highcut", 8000}, {"drive", 5}, {"mod", 0}, {"duck", 0}, {"width", 100}}},

        {"Dotted Eighth", "Rhythmic", {{"sync", 1}, {"time", 6}, {"timems", 300}, {"offset", 0}, {"feedback", 55}, {"mix", 45}, {"pingpong", 0}, {"lowcut", 300}, {"highcut", 9500}, {"drive", 5}, {"mod", 4}, {"duck", 20}, {"width", 100}}},
        {"Sixteenths", "Rhythmic", {{"sync", 1}, {"time", 2}, {"timems", 300}, {"offset", 0}, {"feedback", 62}, {"mix", 24}, {"pingpong", 1}, {"lowcut", 400}, {"highcut", 9000}, {"drive", 0}, {"mod", 0}, {"duck", 0}, {"width", 100}}},
        {"Half Note Throw", "Rhythmic", {{"sync", 1}, {"time", 10}, {"timems", 300}, {"offset", 0}, {"feedback", 42}, {"mix", 36}, {"pingpong", 0}, {"lowcut", 220}, {"highcut", 5000}, {"drive", 15}, {"mod", 5}, {"duck", 50}, {"width", 90}}},

        {"Ambient Wash", "Ambient", {{"sync", 0}, {"time", 6}, {"timems", 680}, {"offset", 23}, {"feedback", 80}, {"mix", 42}, {"pingpong", 1}, {"lowcut", 260}, {"highcut", 3400}, {"drive", 15}, {"mod", 32}, {"duck", 10}, {"width", 100}}},
        {"Whole Note Cloud", "Ambient", {{"sync", 1}, {"time", 11}, {"timems", 300}, {"offset", -15}, {"feedback", 84}, {"mix", 38}, {"pingpong", 1}, {"lowcut", 320}, {"highcut", 2800}, {"drive", 20}, {"mod", 45}, {"duck", 20}, {"width", 100}}},
        {"Dark Drift", "Ambient", {{"sync", 0}, {"time", 6}, {"timems", 1250}, {"offset", -32}, {"feedback", 82}, {"mix", 40}, {"pingpong", 0}, {"lowcut", 140}, {"highcut", 1700}, {"drive", 25}, {"mod", 28}, {"duck", 0}, {"width", 85}}},

        {"Worn Tape", "Lo-Fi", {{"sync", 1}, {"time", 6}, {"timems", 300}, {"offset", 0}, {"feedback", 52}, {"mix", 35}, {"pingpong", 0}, {"lowcut", 350}, {"highcut", 2200}, {"drive", 70}, {"mod", 65}, {"duck", 0}, {"width", 40}}},
        {"Cassette", "Lo-Fi", {{"sync", 0}, {"time", 6}, {"timems", 280}, {"offset", 0}, {"feedback", 36}, {"mix", 33}, {"pingpong", 0}, {"lowcut", 420}, {"highcut", 3200}, {"drive", 50}, {"mod", 85}, {"duck", 0}, {"width", 20}}},
        {"Telephone", "Lo-Fi", {{"sync", 1}, {"time", 5}, {"timems", 300}, {"offset", 0}, {"feedback", 45}, {"mix", 36}, {"pingpong", 0}, {"lowcut", 1200}, {"highcut", 2600}, {"drive", 85}, {"mod", 8}, {"duck", 0}, {"width", 0}}},

        {"Doubler", "Doubling", {{"sync", 0}, {"time", 6}, {"timems", 22}, {"offset", 40}, {"feedback", 0}, {"mix", 45}, {"pingpong", 0}, {"lowcut", 90}, {"highcut", 12000}, {"drive", 0}, {"mod", 22}, {"duck", 0}, {"width", 100}}},
        {"Haas Wide", "Doubling", {{"sync", 0}, {"time", 6}, {"timems", 12}, {"offset", 50}, {"feedback", 0}, {"mix", 55}, {"pingpong", 0}, {"lowcut", 150}, {"highcut", 16000}, {"drive", 0}, {"mod", 0}, {"duck", 0}, {"width", 100}}},
        {"Stereo Spread", "Doubling", {{"sync", 1}, {"time", 2}, {"timems", 300}, {"offset", 50}, {"feedback", 20}, {"mix", 30}, {"pingpong", 0}, {"lowcut", 200}, {"highcut", 8000}, {"drive", 0}, {"mod", 8}, {"duck", 0}, {"width", 100}}},

        {"Ducked Vocal", "Ducked", {{"sync", 1}, {"time", 8}, {"timems", 300}, {"offset", 0}, {"feedback", 40}, {"mix", 40}, {"pingpong", 0}, {"lowcut", 260}, {"highcut", 6000}, {"drive", 10}, {"mod", 4}, {"duck", 70}, {"width", 80}}},
        {"Ducked Throw", "Ducked", {{"sync", 1}, {"time", 9}, {"timems", 300}, {"offset", 0}, {"feedback", 55}, {"mix", 50}, {"pingpong", 0}, {"lowcut", 300}, {"highcut", 4500}, {"drive", 20}, {"mod", 8}, {"duck", 85}, {"width", 100}}},
        {"Ducked Bounce", "Ducked", {{"sync", 1}, {"time", 8}, {"timems", 300}, {"offset", 0}, {"feedback", 55}, {"mix", 45}, {"pingpong", 1}, {"lowcut", 240}, {"highcut", 5000}, {"drive", 20}, {"mod", 6}, {"duck", 75}, {"width", 100}}},

        {"Comb Ring", "Special", {{"sync", 0}, {"time", 6}, {"timems", 5}, {"offset", 0}, {"feedback", 88}, {"mix", 28}, {"pingpong", 0}, {"lowcut", 200}, {"highcut", 12000}, {"drive", 20}, {"mod", 0}, {"duck", 0}, {"width", 100}}},
        {"Runaway", "Special", {{"sync", 0}, {"time", 6}, {"timems", 250}, {"offset", 0}, {"feedback", 100}, {"mix", 30}, {"pingpong", 0}, {"lowcut", 300}, {"highcut", 4000}, {"drive", 90}, {"mod", 10}, {"duck", 0}, {"width", 100}}},
        {"Robot", "Special", {{"sync", 0}, {"time", 6}, {"timems", 12}, {"offset", -30}, {"feedback", 75}, {"mix", 35}, {"pingpong", 1}, {"lowcut", 300}, {"highcut", 9000}, {"drive", 30}, {"mod", 0}, {"duck", 0}, {"width", 100}}},
    };
    // clang-format on
}
} // namespace

// Starts from the defaults and overwrites the entries that the row names, so a parameter added to
// the table later needs no change to the rows and comes out at its default. The numbers go in as
// written, with no conversion or limiting here, so a row has to give them in the parameter's own
// units. Rockabilly, for instance, puts 0 at sync, 95 at timems and 6 at time; with sync off the
// delay follows the 95 ms, which is 4560 samples at 48 kHz, while the note value 6 is stored all
// the same.
ParameterValues FactoryPreset::values() const
{
    auto v = SoundValues::defaults();
    // The position in this table is also the position in v, so both must keep the same order and
    // length.
    const auto& table = parameterTable();
    // A plain search of the table for each setting, which is short enough not to need a map. An ID
    // that matches no entry is passed over without any report, so a misspelt one leaves its
    // parameter at the default. If a row named an ID twice, the later value would win. The
    // juce::String makes the comparison one of characters; == between two plain C strings would
    // compare their addresses.
    for (const auto& [id, value] : settings)
        for (size_t i = 0; i < table.size(); ++i)
            if (juce::String(table[i].id) == id)
                v[i] = value;
    return v;
}

// Builds a new Preset on each call, so a caller may change the one it gets without touching the
// bank. Source, name and values are set here; other fields keep what Preset gives them, and the
// category is not passed on.
Preset FactoryPreset::preset() const
{
    Preset p;
    p.source = Preset::Source::factory;
    p.name = name;
    p.values = values();
    return p;
}

// The local static is built on the first call, and the language guarantees that this happens once
// even if several threads arrive together. That first call allocates memory for the whole bank;
// later ones only return the reference. The vector is const and lives until the program ends, so
// references to its rows and positions in it stay valid.
const std::vector<FactoryPreset>& factoryPresets()
{
    static const auto bank = makeBank();
    return bank;
}

// Compares the names exactly, including case, and returns the first match. Clean Quarter gives 1
// and Dub Echo gives 8, but dub echo gives -1. Two rows with the same name would leave the second
// out of reach from here, so names have to be unique across categories.
int findFactoryPreset(const juce::String& name)
{
    const auto& bank = factoryPresets();
    for (size_t i = 0; i < bank.size(); ++i)
        if (name == bank[i].name)
            return static_cast<int>(i);
    // Callers have to test for this before indexing the bank, since -1 converted to size_t becomes
    // a huge position.
    return -1;
}
} // namespace vesk::engine
