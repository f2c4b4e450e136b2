/*
 * Reads a small subset of XML into a juce::XmlElement tree and gives null for the whole document
 * at the first thing outside it. Text content, CDATA, DOCTYPE and processing instructions all
 * fail, because after a '<' only a comment, a closing tag or an ASCII name is accepted. parse
 * checks size and encoding, then Reader makes one forward pass in which all methods share the
 * position `at`. A method that returns false may leave `at` anywhere, so callers must give up
 * rather than try something else.
 */
#include "settings/StrictXml.h"

#include "settings/Utf8.h"

#include <cstring>
#include <vector>

namespace vesk::settings
{
namespace
{
class Reader
{
public:
    Reader(const char* data, size_t size, const StrictXml::Limits& l) : text(data), end(size), limits(l) {}

    std::unique_ptr<juce::XmlElement> document()
    {
        if (startsWith("\xef\xbb\xbf"))
            at += 3;
        // The character after "<?xml" decides: "<?xml-stylesheet" is no declaration, so it falls
        // through to the loop and fails there as an element without a name.
        if (startsWith("<?xml") && at + 5 < end && endsDeclarationTarget(text[at + 5]) && !declaration())
            return nullptr;
        if (!misc())
            return nullptr;

        std::unique_ptr<juce::XmlElement> root;
        // An explicit stack instead of recursion, so nesting in the input does not use up the call
        // stack.
        std::vector<juce::XmlElement*> open; // the elements not closed yet, innermost last
        int elements = 0;
        do
        {
            if (at >= end || text[at] != '<')
                return nullptr; // text, or the end before the root closed
            if (startsWith("<!--"))
            {
                if (!comment())
                    return nullptr;
            }
            else if (startsWith("</"))
            {
                at += 2;
                const auto name = readName();
                skipSpace();
                if (open.empty() || name != open.back()->getTagName() || !take('>'))
                    return nullptr;
                open.pop_back();
            }
            else
            {
                ++at;
                const auto name = readName();
                // The stack does not hold the new element yet: with maxDepth 3 the root sees size
                // 0, a grandchild 2, and a fourth level finds 3 and is refused.
                if (name.isEmpty() || ++elements > limits.maxElements ||
                    static_cast<int>(open.size()) >= limits.maxDepth)
                    return nullptr;
                auto element = std::make_unique<juce::XmlElement>(name);
                if (!attributes(*element))
                    return nullptr;
                const bool empty = take('/');
                if (!take('>'))
                    return nullptr;

                // The tree owns the elements and `open` only points into it. The pointer is taken
                // before ownership moves, and an early return frees everything through `root`.
                auto* raw = element.get();
                if (open.empty())
                {
                    if (root != nullptr)
                        return nullptr;
                    root = std::move(element);
                }
                else
                    open.back()->addChildElement(element.release());
                // An element closed by "/>" is never pushed, so a root of that form ends the loop
                // at once.
                if (!empty)
                    open.push_back(raw);
            }
            if (!open.empty() && !misc())
                return nullptr;
        } while (!open.empty());

        // After the root: white space and comments only.
        if (!misc() || at != end)
            return nullptr;
        return root;
    }

private:
    // Looks ahead without moving. Each byte is checked against `end`, since the data need not end
    // with a zero.
    bool startsWith(const char* s) const
    {
        size_t i = 0;
        for (; s[i] != 0; ++i)
            if (at + i >= end || text[at + i] != s[i])
                return false;
        return true;
    }

    bool take(char c)
    {
        if (at < end && text[at] == c)
        {
            ++at;
            return true;
        }
        return false;
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // What may follow "<?xml" in a declaration: the space before its attributes, or the "?" of
    // "?>" (a declaration without attributes, which no writer makes but which has always been read).
    static bool endsDeclarationTarget(char c) { return isSpace(c) || c == '?'; }

    void skipSpace()
    {
        while (at < end && isSpace(text[at]))
            ++at;
    }

    static bool isNameStart(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    }
    static bool isNameChar(char c)
    {
        return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    // An ASCII name, or empty.
    juce::String readName()
    {
        if (at >= end || !isNameStart(text[at]))
            return {};
        const size_t start = at;
        while (at < end && isNameChar(text[at]))
            ++at;
        // The length counts bytes, which equals characters only because names are limited to
        // ASCII.
        return juce::String(text + start, at - start);
    }

    // White space and comments.
    bool misc()
    {
        for (;;)
        {
            skipSpace();
            if (!startsWith("<!--"))
                return true;
            if (!comment())
                return false;
        }
    }

    bool comment()
    {
        at += 4;
        // The bound leaves room for all of "-->", so an unterminated comment ends in false.
        for (; at + 2 < end; ++at)
            if (text[at] == '-' && text[at + 1] == '-')
            {
                at += 2;
                return take('>'); // "--" may not appear inside a comment
            }
        return false;
    }

    // <?xml version="1.0" encoding="UTF-8"?>: its attributes are read and not used.
    bool declaration()
    {
        at += 5;
        juce::XmlElement ignored("xml");
        if (!attributes(ignored))
            return false;
        return take('?') && take('>');
    }

    // Stops in front of '>', '/' or '?' without consuming it; the caller decides which of them is
    // legal there. At the end of the data it also returns true, and the caller's take then fails.
    bool attributes(juce::XmlElement& element)
    {
        int count = 0;
        for (;;)
        {
            // Noted before the space is skipped, so that a="1"b="2" is refused.
            const bool spaced = at < end && isSpace(text[at]);
            skipSpace();
            if (at >= end || text[at] == '>' || text[at] == '/' || text[at] == '?')
                return true;
            const auto name = readName();
            // A repeated name is refused because setAttribute would silently replace the first
            // value.
            if (!spaced || name.isEmpty() || ++count > limits.maxAttributes || element.hasAttribute(name))
                return false;
            skipSpace();
            if (!take('='))
                return false;
            skipSpace();
            juce::String value;
            if (!quoted(value))
                return false;
            element.setAttribute(name, value);
        }
    }

    bool quoted(juce::String& value)
    {
        if (at >= end || (text[at] != '"' && text[at] != '\''))
            return false;
        const char quote = text[at++];
        juce::MemoryOutputStream out;
        // Copying byte by byte keeps longer UTF-8 characters whole: their bytes are all above the
        // ASCII range and cannot be mistaken for a quote, '<' or '&'.
        while (at < end && text[at] != quote)
        {
            const char c = text[at];
            if (c == '<')
                return false;
            if (c == '&')
            {
                if (!reference(out))
                    return false;
                continue;
            }
            out.writeByte(c);
            ++at;
        }
        if (!take(quote))
            return false;
        value = out.toUTF8();
        return true;
    }

    // &lt; &gt; &amp; &quot; &apos; &#N; &#xH;
    bool reference(juce::MemoryOutputStream& out)
    {
        const std::pair<const char*, char> named[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& [entity, c] : named)
            if (startsWith(entity))
            {
                // The decoded character goes straight to the output and is not scanned again:
                // "&amp;lt;" yields the text "&lt;".
                at += strlen(entity);
                out.writeByte(c);
                return true;
            }
        if (!startsWith("&#"))
            return false;
        at += 2;
        const bool hex = take('x');
        juce::juce_wchar code = 0;
        int digits = 0;
        for (; at < end && text[at] != ';'; ++at, ++digits)
        {
            const int d = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(text[at]));
            // Six digits hold the largest code point, 10FFFF in hexadecimal, and keep `code` far
            // from overflowing. For "&#x41;" it goes 4, then 4 * 16 + 1 = 65, the letter A.
            if (d < 0 || (!hex && d > 9) || digits >= 6)
                return false;
            code = code * (hex ? 16 : 10) + static_cast<juce::juce_wchar>(d);
        }
        // Surrogates are refused because they have no valid UTF-8 form.
        if (!take(';') || digits == 0 || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        out << juce::String::charToString(code);
        return true;
    }

    // Borrowed, like `limits`: both must outlive the reader, which parse ensures by using it
    // within one expression.
    const char* text;
    const size_t end;
    const StrictXml::Limits& limits;
    size_t at = 0;
};
} // namespace

std::unique_ptr<juce::XmlElement> StrictXml::parse(const void* data, size_t size, const Limits& limits)
{
    if (data == nullptr || size == 0 || size > limits.maxBytes)
        return nullptr;
    const auto* text = static_cast<const char*>(data);
    // Has to come before the reader, which copies bytes of values unchecked and relies on the
    // whole text being valid UTF-8.
    if (!Utf8::isValid(text, size))
        return nullptr;
    return Reader(text, size, limits).document();
}
} // namespace vesk::settings
