#include "XmlText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <set>

namespace XmlText
{
    namespace
    {
        bool startsDocumentType (const char* text, size_t available)
        {
            static constexpr char declaration[] = "<!doctype";
            constexpr size_t length = sizeof (declaration) - 1;
            if (available < length)
                return false;

            for (size_t i = 0; i < length; ++i)
                if (std::tolower ((unsigned char) text[i]) != declaration[i])
                    return false;

            return true;
        }

        // A character reference ("&#65;" or "&#x41;") must be closed by ';' and name a character
        // XML allows: the parser steps over the end of the text after an unclosed "&#x", and
        // turns a number above 0x10FFFF or a UTF-16 surrogate into malformed UTF-8.
        bool isWellFormedCharacterReference (const char* text, size_t available)
        {
            const bool hex = available > 2 && (text[2] == 'x' || text[2] == 'X');
            size_t i = hex ? 3 : 2;
            long value = 0;

            for (size_t digits = 0; i < available && text[i] != ';'; ++i, ++digits)
            {
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[i])
                                      : (std::isdigit ((unsigned char) text[i]) ? text[i] - '0' : -1);
                if (digit < 0 || digits >= 7)
                    return false;

                value = value * (hex ? 16 : 10) + digit;
            }

            return i < available && i > (hex ? 3u : 2u) && value > 0 && value <= 0x10ffff
                && ! (value >= 0xd800 && value <= 0xdfff);
        }

        // Any other reference must be one of XML's five: the parser hands an unknown one back as
        // its own text, and parses that as markup when it starts with '<', past the end of the
        // text if it holds an unclosed "&#x" (its ';' ended the unknown reference).
        bool isPredefinedEntity (const char* text, size_t available)
        {
            for (const auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                const auto length = std::strlen (name);
                if (available > length && juce::CharPointer_ASCII (text + 1).compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int) length) == 0)
                    return true;
            }

            return false;
        }
    }

    namespace
    {
        // Well-formed UTF-8 as Unicode defines it: the framework's own check also takes overlong
        // forms, UTF-16 surrogates and code points above U+10FFFF, which its parser and writer
        // then turn into other bytes, so that a chunk written back would not read back.
        bool isWellFormedUtf8 (const char* text, size_t length)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*> (text);
            for (size_t i = 0; i < length;)
            {
                const auto lead = bytes[i];
                if (lead < 0x80)
                {
                    ++i;
                    continue;
                }

                // The sequence's length and the range of its second byte, which rules out the
                // overlong forms, the surrogates and what lies beyond U+10FFFF.
                size_t count = 0;
                unsigned char low = 0x80, high = 0xbf;
                if (lead >= 0xc2 && lead <= 0xdf)       count = 2;
                else if (lead == 0xe0)                  { count = 3; low = 0xa0; }
                else if (lead == 0xed)                  { count = 3; high = 0x9f; }
                else if (lead >= 0xe1 && lead <= 0xef)  count = 3;
                else if (lead == 0xf0)                  { count = 4; low = 0x90; }
                else if (lead >= 0xf1 && lead <= 0xf3)  count = 4;
                else if (lead == 0xf4)                  { count = 4; high = 0x8f; }
                else                                    return false;

                if (length - i < count || bytes[i + 1] < low || bytes[i + 1] > high)
                    return false;

                for (size_t k = 2; k < count; ++k)
                    if ((bytes[i + k] & 0xc0) != 0x80)
                        return false;

                i += count;
            }

            return true;
        }
    }

    bool isSafeToParse (const char* text, size_t size)
    {
        if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
        {
            text += 3;
            size -= 3;
        }

        const auto* end = size > 0 ? static_cast<const char*> (std::memchr (text, 0, size)) : nullptr;
        const auto length = end != nullptr ? (size_t) (end - text) : size;

        if (length > (size_t) std::numeric_limits<int>::max() || ! isWellFormedUtf8 (text, length))
            return false;

        int tags = 0;
        for (size_t i = 0; i < length; ++i)
        {
            if (text[i] == '&')
            {
                const bool characterReference = i + 1 < length && text[i + 1] == '#';
                if (! (characterReference ? isWellFormedCharacterReference (text + i, length - i)
                                          : isPredefinedEntity (text + i, length - i)))
                    return false;
            }

            if (text[i] != '<')
                continue;

            const bool leading = tags == 0 && std::all_of (text, text + i, [] (char c) { return std::isspace ((unsigned char) c); });
            const bool instruction = i + 1 < length && text[i + 1] == '?';

            if (++tags > maximumTags || startsDocumentType (text + i, length - i) || (instruction && ! leading))
                return false;
        }

        return true;
    }

    bool repeatsAnAttribute (const juce::ValueTree& tree)
    {
        std::set<juce::String> names;
        for (int i = 0; i < tree.getNumProperties(); ++i)
            if (! names.insert (tree.getPropertyName (i).toString()).second)
                return true;

        for (const auto& child : tree)
            if (repeatsAnAttribute (child))
                return true;

        return false;
    }

    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes) || bytes.getSize() > (size_t) std::numeric_limits<int>::max())
            return nullptr;

        const auto* data = static_cast<const char*> (bytes.getData());
        const bool utf16 = bytes.getSize() >= 2
                        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                            || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data));

        // UTF-16 becomes well-formed UTF-8 when converted; UTF-8 is checked before conversion.
        if (! utf16 && ! isSafeToParse (data, bytes.getSize()))
            return nullptr;

        const auto text = juce::String::createStringFromData (data, (int) bytes.getSize());
        if (utf16 && ! isSafeToParse (text.toRawUTF8(), std::strlen (text.toRawUTF8())))
            return nullptr;

        return juce::parseXML (text);
    }
}
