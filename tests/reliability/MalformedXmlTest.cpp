#include "process/TemporaryHome.h"
#include "processor/KrumbAudioProcessor.h"
#include "support/PostedCalls.h"
#include "support/ProcessorSnapshot.h"

#include <gtest/gtest.h>

// Text that the framework's XML parser must never see, as a preset file and as a host chunk:
// each of these once crashed or hung the plug-in (reading past the text, or a stack overflow).
namespace
{
    const std::string param = "<PARAM id=\"twist\" value=\"0.2\"/>";

    std::string wrapped (const std::string& inside) { return "<KrumbState presetName=\"X\">" + inside + param + "</KrumbState>"; }

    std::string repeated (const std::string& s, int times)
    {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += s;
        return out;
    }

    struct Case { const char* name; std::string text; };

    std::vector<Case> harmfulTexts()
    {
        return {
            { "malformed UTF-8", wrapped ("<A b=\"\xff\xff\xff\xff\"/>") },
            { "UTF-8 cut short at the end", wrapped ("") + "\xe2" },
            // Taken by the framework's own check, then written back as bytes that do not read
            // back: an overlong '2' in an element's name, a UTF-16 surrogate, beyond U+10FFFF.
            { "overlong UTF-8", wrapped ("<PAR\xc0\xb2 id=\"mix\" value=\"0.1\"/>") },
            { "UTF-8 surrogate", wrapped ("<A b=\"\xed\xa0\x80\"/>") },
            { "UTF-8 beyond Unicode", wrapped ("<A b=\"\xf4\x90\x80\x80\"/>") },
            { "unclosed character reference at the end", wrapped ("") + "&#x" },
            { "character reference beyond Unicode", wrapped ("<A b=\"&#x7FFFFFF;\"/>") },
            { "character reference to a surrogate", wrapped ("<A b=\"&#xD800;\"/>") },
            { "character reference to NUL", wrapped ("<A b=\"&#0;\"/>") },
            // The unknown reference "&<B>&#x41;" is parsed as markup holding "&#x41" unclosed.
            { "unknown entity holding markup", wrapped ("<A>&<B>&#x41;</A>") },
            { "nested 200000 deep", wrapped (repeated ("<a>", 200000) + repeated ("</a>", 200000)) },
            { "600 elements", wrapped (repeated ("<a/>", 600)) },
            { "document type declaration", "<!DOCTYPE KrumbState [<!ENTITY e \"0.9\">]>" + wrapped ("") },
            { "processing instruction before text", wrapped ("<?pi?>text") },
        };
    }

    juce::MemoryBlock chunkOf (const std::string& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size() + 1);
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    float twist (KrumbAudioProcessor& p) { return p.apvts.getRawParameterValue ("twist")->load(); }
}

TEST (MalformedXml, AsAPresetFileIsRefused)
{
    TemporaryHome home;
    KrumbAudioProcessor processor;
    const auto file = processor.getUserPresetFolder().getChildFile ("Harmful.xml");
    ASSERT_TRUE (file.create().wasOk());

    for (const auto& c : harmfulTexts())
    {
        ASSERT_TRUE (file.replaceWithData (c.text.data(), c.text.size()));
        const auto before = ProcessorSnapshot::of (processor);
        EXPECT_FALSE (processor.loadPresetFile (file, false)) << c.name;
        before.expectUnchangedIn (processor, c.name);
    }
}

TEST (MalformedXml, AsAChunkChangesNothing)
{
    // Read as the first, saved as the last value: the state would not survive a save.
    auto cases = harmfulTexts();
    cases.push_back ({ "attribute named twice", wrapped ("<PARAM id=\"mix\" value=\"0.1\" value=\"0.9\"/>") });

    KrumbAudioProcessor processor;
    for (const auto& c : cases)
    {
        const auto chunk = chunkOf (c.text);
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_FLOAT_EQ (twist (processor), 0.5f) << c.name;
        EXPECT_EQ (processor.getCurrentPreset().name, "Init") << c.name;
    }

    // The same wrapping of well-formed text is restored.
    const auto good = chunkOf (wrapped (""));
    processor.setStateInformation (good.getData(), (int) good.getSize());
    EXPECT_FLOAT_EQ (twist (processor), 0.2f);
    EXPECT_EQ (processor.getCurrentPreset().name, "X");
    runPostedCalls();
}

// Byte-order marks are no harm: a preset saved as UTF-16 or with a UTF-8 mark still loads.
TEST (MalformedXml, PresetFilesWithByteOrderMarksLoad)
{
    TemporaryHome home;
    KrumbAudioProcessor processor;
    const auto file = processor.getUserPresetFolder().getChildFile ("Marked.xml");
    ASSERT_TRUE (file.create().wasOk());
    const auto text = juce::String (wrapped (""));

    juce::MemoryOutputStream utf16;
    utf16.writeShort ((short) 0xfeff); // little-endian mark
    for (auto c : text)
        utf16.writeShort ((short) c);

    juce::MemoryOutputStream utf8;
    utf8.write ("\xef\xbb\xbf", 3);
    utf8 << text;

    for (const auto* stream : { &utf16, &utf8 })
    {
        processor.apvts.getParameter ("twist")->setValueNotifyingHost (0.9f);
        ASSERT_TRUE (file.replaceWithData (stream->getData(), stream->getDataSize()));
        EXPECT_TRUE (processor.loadPresetFile (file, false)) << (stream == &utf16 ? "UTF-16" : "UTF-8");
        EXPECT_FLOAT_EQ (twist (processor), 0.2f);
    }
}
