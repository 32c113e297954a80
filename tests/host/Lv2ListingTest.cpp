#include "host/Lv2TestSupport.h"
#include "support/ParameterContract.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    const juce::Array<juce::File> buildFolder { builtLv2Bundle().getParentDirectory() };

    juce::StringArray linesOf (const juce::String& text)
    {
        juce::StringArray lines;
        lines.addLines (text);
        lines.trim();
        lines.removeEmptyStrings();
        return lines;
    }

    // lv2info's "Port N:" sections, each as its trimmed lines with the "Type:", "Symbol:" and
    // "Designation:" labels taken off, so that every kind, the symbol and the designation stand alone.
    std::vector<juce::StringArray> portSections (const juce::String& lv2infoOutput)
    {
        std::vector<juce::StringArray> sections;
        for (const auto& line : linesOf (lv2infoOutput))
        {
            if (line.startsWith ("Port ") && line.endsWith (":"))
                sections.emplace_back();
            else if (! sections.empty())
                sections.back().add (line.replace ("Type:", "").replace ("Symbol:", "").replace ("Designation:", "").trim());
        }
        return sections;
    }

    // One statement of serdi's N-Triples output: subject, predicate and object as written.
    struct Triple
    {
        juce::String subject, predicate, object;
    };

    std::vector<Triple> triplesOf (const juce::String& ntriples)
    {
        std::vector<Triple> triples;
        for (const auto& line : linesOf (ntriples))
        {
            const auto subject = line.upToFirstOccurrenceOf (" ", false, false);
            const auto rest = line.fromFirstOccurrenceOf (" ", false, false);
            triples.push_back ({ subject, rest.upToFirstOccurrenceOf (" ", false, false),
                                 rest.fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" .", false, false) });
        }
        return triples;
    }

    juce::String iri (const juce::String& text) { return "<" + text + ">"; }

    // The text inside a literal: "0.5"^^<...#decimal> gives 0.5.
    juce::String literal (const juce::String& object) { return object.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false); }

    const juce::String lv2Core = "http://lv2plug.in/ns/lv2core#";
}

TEST (Lv2Listing, Lv2lsListsOnePluginUnderItsUriAndName)
{
    const auto uris = runLv2Tool ({ "lv2ls" }, buildFolder);
    ASSERT_EQ (uris.exitCode, 0) << uris.output;
    EXPECT_EQ (linesOf (uris.output), juce::StringArray { "https://www.quellbrooklabs.com/plugins/krumb" });
    EXPECT_EQ (lv2PluginUri(), "https://www.quellbrooklabs.com/plugins/krumb");

    const auto names = runLv2Tool ({ "lv2ls", "--names" }, buildFolder);
    ASSERT_EQ (names.exitCode, 0) << names.output;
    EXPECT_EQ (linesOf (names.output), juce::StringArray { "Krumb" });
}

TEST (Lv2Listing, Lv2infoShowsTheVendorTheEditorAndStereoPortsWithTheHostsBypass)
{
    const auto info = runLv2Tool ({ "lv2info", lv2PluginUri() }, buildFolder);
    ASSERT_EQ (info.exitCode, 0) << info.output;
    const auto lines = linesOf (info.output);

    for (const auto* expected : { "Name:              Krumb", "Class:             Plugin", "Author:            Quellbrook Labs",
                                  "Author Homepage:   https://www.quellbrooklabs.com",
                                  "Class:  http://lv2plug.in/ns/extensions/ui#X11UI" })
        EXPECT_TRUE (lines.contains (expected)) << expected << " missing from\n" << info.output;

    // Each port: its symbol, its kinds and its designation. Stereo in and out, the host's own
    // control messages, and the "enabled" port through which an LV2 host drives the bypass.
    struct Port { const char* symbol; const char* kind; const char* direction; juce::String designation; };
    const auto side = [] (const char* channel) { return juce::String ("http://lv2plug.in/ns/ext/port-groups#") + channel; };
    const Port expected[] {
        { "audio_in_1", "lv2core#AudioPort", "InputPort", side ("left") },
        { "audio_in_2", "lv2core#AudioPort", "InputPort", side ("right") },
        { "audio_out_1", "lv2core#AudioPort", "OutputPort", side ("left") },
        { "audio_out_2", "lv2core#AudioPort", "OutputPort", side ("right") },
        { "in", "atom#AtomPort", "InputPort", lv2Core + "control" },
        { "out", "atom#AtomPort", "OutputPort", lv2Core + "control" },
        { "latency", "lv2core#ControlPort", "OutputPort", lv2Core + "latency" },
        { "freeWheeling", "lv2core#ControlPort", "InputPort", lv2Core + "freeWheeling" },
        { "enabled", "lv2core#ControlPort", "InputPort", lv2Core + "enabled" },
    };

    const auto ports = portSections (info.output);
    ASSERT_EQ (ports.size(), std::size (expected)) << info.output;

    for (size_t index = 0; index < ports.size(); ++index)
    {
        const auto& port = ports[index];
        const auto& e = expected[index];
        EXPECT_TRUE (port.contains (e.symbol)) << index << ": " << port.joinIntoString (" | ");
        EXPECT_TRUE (port.contains (lv2Core + e.direction)) << e.symbol;
        EXPECT_NE (port.joinIntoString (" ").indexOf (e.kind), -1) << e.symbol;
        EXPECT_TRUE (port.contains (e.designation)) << e.symbol << ": " << port.joinIntoString (" | ");
    }

    // A host that plays the plug-in starts it enabled, that is with the bypass off.
    EXPECT_TRUE (ports.back().contains ("Default:     1.000000")) << ports.back().joinIntoString (" | ");
}

TEST (Lv2Listing, NineParametersInHostOrderWithTheirNamesRangesAndDefaults)
{
    // The plug-in's description as serd, the Turtle reader under lilv, reads it.
    const auto description = builtLv2Bundle().getChildFile ("dsp.ttl");
    const auto parsed = runLv2Tool ({ "serdi", "-i", "turtle", "-o", "ntriples", description.getFullPathName() }, buildFolder);
    ASSERT_EQ (parsed.exitCode, 0) << parsed.output;
    const auto triples = triplesOf (parsed.output);

    juce::StringArray writable;
    std::map<juce::String, std::map<juce::String, juce::String>> properties;
    for (const auto& t : triples)
    {
        if (t.subject == iri (lv2PluginUri()) && t.predicate == iri ("http://lv2plug.in/ns/ext/patch#writable"))
            writable.add (t.object);
        properties[t.subject][t.predicate] = t.object;
    }

    ASSERT_EQ (writable.size(), (int) ParameterContract::rows.size()) << writable.joinIntoString (" ");

    for (int index = 0; index < writable.size(); ++index)
    {
        const auto& e = ParameterContract::rows[(size_t) index];
        const auto parameter = iri (lv2PluginUri() + ":" + e.id);
        ASSERT_EQ (writable[index], parameter) << index;

        const auto& p = properties[parameter];
        const auto property = [&p, &e] (const juce::String& predicate)
        {
            const auto found = p.find (iri (predicate));
            EXPECT_NE (found, p.end()) << e.id << " has no " << predicate;
            return found != p.end() ? found->second : juce::String();
        };

        EXPECT_EQ (property ("http://www.w3.org/1999/02/22-rdf-syntax-ns#type"), iri (lv2Core + "Parameter")) << e.id;
        EXPECT_EQ (literal (property ("http://www.w3.org/2000/01/rdf-schema#label")), e.name) << e.id;
        EXPECT_DOUBLE_EQ (literal (property (lv2Core + "minimum")).getDoubleValue(), e.minimum) << e.id;
        EXPECT_DOUBLE_EQ (literal (property (lv2Core + "maximum")).getDoubleValue(), e.maximum) << e.id;
        EXPECT_DOUBLE_EQ (literal (property (lv2Core + "default")).getDoubleValue(), e.defaultValue) << e.id;
    }
}
