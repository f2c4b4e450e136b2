// A preset's file name, made safe for every platform from the name the user gave it.
#include "settings/PresetFileName.h"

#include <gtest/gtest.h>

using vesk::settings::PresetFileName;

namespace
{
// The bytes must be declared as UTF-8, since juce::String takes a plain char pointer as ASCII.
juce::String utf8(const char* text)
{
    return juce::String(juce::CharPointer_UTF8(text));
}
} // namespace

TEST(PresetFileNames, AreSafeOnEveryPlatformInAnyScript)
{
    // Each forbidden or control character becomes one underscore, while spaces and dots at the
    // edges are dropped. A reserved device name, in any case, gets its underscore before the first
    // dot, as in LPT9_.old, but only if that whole part matches, so CONSOLE stays. An empty result
    // means nothing usable was left. The É literals are split because a hex escape would swallow
    // the "c" that follows.
    const std::pair<juce::String, juce::String> cases[] = {
        {"Tape Echo", "Tape Echo.vesk"},
        {utf8("\xc3\x89"
              "cho lointain"),
         utf8("\xc3\x89"
              "cho lointain.vesk")},
        {utf8("\xd0\xad\xd1\x85\xd0\xbe"), utf8("\xd0\xad\xd1\x85\xd0\xbe.vesk")},
        {utf8("\xe3\x82\xa8\xe3\x82\xb3\xe3\x83\xbc"), utf8("\xe3\x82\xa8\xe3\x82\xb3\xe3\x83\xbc.vesk")},
        {utf8("\xd8\xb5\xd8\xaf\xd9\x89"), utf8("\xd8\xb5\xd8\xaf\xd9\x89.vesk")},
        {utf8("Dub \xf0\x9f\x8e\xb8"), utf8("Dub \xf0\x9f\x8e\xb8.vesk")},
        {"AC/DC", "AC_DC.vesk"},
        {"back\\slash", "back_slash.vesk"},
        {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h.vesk"},
        {"tab\there\nline", "tab_here_line.vesk"},
        {"  spaced  ", "spaced.vesk"},
        {"ends with dots...", "ends with dots.vesk"},
        {"ends with dot and space. ", "ends with dot and space.vesk"},
        {".hidden", "hidden.vesk"},
        {"CON", "CON_.vesk"},
        {"nul", "nul_.vesk"},
        {"Com1", "Com1_.vesk"},
        {"LPT9.old", "LPT9_.old.vesk"},
        {"CONSOLE", "CONSOLE.vesk"},
        {"..", ""},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(PresetFileName::forName(name), file) << name;

    // Long names are cut to the bound in bytes, never through a character.
    const auto longName = juce::String::repeatedString(utf8("\xe3\x82\xa8"), 100);
    // Each character takes three bytes: 100 make 300, and the 40 kept make 120. The bound covers
    // the name alone; the 5 added below are for ".vesk".
    const auto cut = PresetFileName::forName(longName);
    EXPECT_EQ(cut, juce::String::repeatedString(utf8("\xe3\x82\xa8"), 40) + ".vesk");
    EXPECT_LE(cut.getNumBytesAsUTF8(), PresetFileName::maxBytes + 5);
}
