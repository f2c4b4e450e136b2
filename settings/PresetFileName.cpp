/*
 * Turns a preset's name into a file name in stages whose order matters. forName swaps refused
 * characters first, then trims and cuts, and tests for device names last, because trimming can
 * expose one: ".CON" becomes "CON" and only then "CON_.vesk". An empty result means that nothing
 * usable was left.
 */
#include "settings/PresetFileName.h"

namespace vesk::settings
{
namespace
{
bool isReservedOnWindows(const juce::String& stem)
{
    // The device names are reserved whatever follows a dot.
    const auto base = stem.upToFirstOccurrenceOf(".", false, false).trimEnd().toUpperCase();
    for (const char* name : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == name)
            return true;
    if (base.length() == 4 && (base.startsWith("COM") || base.startsWith("LPT")))
    {
        const auto last = base.getLastCharacter();
        // The last three codes are the superscript digits 1, 2 and 3, which Windows reserves after
        // COM and LPT too.
        return (last >= '0' && last <= '9') || last == 0xb9 || last == 0xb2 || last == 0xb3;
    }
    return false;
}

juce::String withoutTrailingDotsAndSpaces(juce::String s)
{
    while (s.endsWithChar('.') || s.endsWithChar(' '))
        s = s.dropLastCharacters(1);
    return s;
}

// At most `bytes` bytes of UTF-8, never splitting a character.
juce::String cutToBytes(const juce::String& s, size_t bytes)
{
    juce::String cut;
    size_t used = 0;
    for (auto p = s.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        const size_t size = juce::CharPointer_UTF8::getBytesRequiredFor(c);
        // With 119 of 120 bytes used, a two-byte character ends the text at 119.
        if (used + size > bytes)
            break;
        cut += juce::String::charToString(c);
        used += size;
    }
    return cut;
}
} // namespace

juce::String PresetFileName::forName(const juce::String& name)
{
    juce::String stem;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool refused = c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) ||
                             juce::String("/\\:*?\"<>|").containsChar(c) || (c >= 0xfff0 && c <= 0xffff) ||
                             (c >= 0xd800 && c <= 0xdfff);
        stem += refused ? juce::String("_") : juce::String::charToString(c);
    }
    stem = stem.trim();
    while (stem.startsWithChar('.'))
        stem = stem.substring(1).trimStart();
    // The cut can end just after a space or dot from inside the name, so the end is trimmed again.
    stem = withoutTrailingDotsAndSpaces(cutToBytes(withoutTrailingDotsAndSpaces(stem), maxBytes));
    if (stem.isEmpty())
        return {};
    if (isReservedOnWindows(stem))
    {
        const int dot = stem.indexOfChar('.');
        // The underscore goes before the first dot, the part that is compared: "con.txt" becomes
        // "con_.txt".
        stem = dot < 0 ? stem + "_" : stem.substring(0, dot) + "_" + stem.substring(dot);
    }
    return stem + extension;
}
} // namespace vesk::settings
