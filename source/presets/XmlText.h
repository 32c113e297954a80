#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What may be handed to the framework's XML parser. Chunks and preset files come from outside,
// and the parser trusts its input: it steps over a malformed UTF-8 sequence without looking for
// the end of the text (reading past it, or looping for ever), it does the same after an unclosed
// hexadecimal character reference, it turns a character reference above 0x10FFFF into malformed
// UTF-8, it loops for ever on a processing instruction followed by text inside an element, and
// it recurses once per nesting level, so a deep enough nest overflows any thread's stack.
namespace XmlText
{
    // Every element the parser builds starts at a '<' of the text, so this also bounds the
    // nesting depth; a document type declaration could define entities that expand to more
    // markup, so none is accepted. The chunks and preset files this plug-in writes hold about
    // a dozen '<' and no declaration.
    inline constexpr int maximumTags = 512;

    // Text up to size bytes or its first zero byte: well-formed UTF-8, well-formed character
    // references, at most maximumTags '<' characters, no document type declaration and no
    // processing instruction but a leading XML declaration.
    bool isSafeToParse (const char* text, size_t size);

    // True when an element of the tree names the same attribute twice: not well-formed XML,
    // though the framework's parser takes it, reading the first and writing back the last.
    bool repeatsAnAttribute (const juce::ValueTree& tree);

    // The file's XML, when its text (UTF-8, or UTF-16 with a byte-order mark) is safe to parse
    // and parses; else null.
    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
}
