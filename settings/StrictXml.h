#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vesk::settings
{
// A small, strict reader for the two XML files that come from outside: a saved plug-in state and
// the machine-settings file. It reads the part of XML that those files are written in (an XML
// declaration, comments, elements with attributes, white space between them, the five entities
// and character references in attribute values) and refuses anything else: processing
// instructions after the declaration, DOCTYPE, entities, CDATA, text, duplicate attributes,
// malformed UTF-8, and anything beyond its limits. It never recurses, so nesting cannot exhaust
// the stack, and it only moves forward through the bytes, so it always ends.
class StrictXml
{
public:
    struct Limits
    {
        size_t maxBytes = 64 * 1024;
        int maxDepth = 8; // the root is depth 1
        int maxElements = 1024;
        int maxAttributes = 64; // per element
    };

    // The root element, or null when the bytes are not a document of this kind within `limits`.
    static std::unique_ptr<juce::XmlElement> parse(const void* data, size_t size, const Limits& limits);
};
} // namespace vesk::settings
