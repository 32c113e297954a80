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

TEST (Lv2Listing, Lv2infoShowsTheVendorTheEditorStereoPortsAControlPortPerParameterAndTheHostsPorts)
{
    const auto info = runLv2Tool ({ "lv2info", lv2PluginUri() }, buildFolder);
    ASSERT_EQ (info.exitCode, 0) << info.output;
    const auto lines = linesOf (info.output);

    for (const auto* expected : { "Name:              Krumb", "Author:            Quellbrook Labs",
                                  "Author Homepage:   https://www.quellbrooklabs.com",
                                  "Has latency:       yes, reported by port 13",
                                  "Class:  http://lv2plug.in/ns/extensions/ui#X11UI" })
        EXPECT_TRUE (lines.contains (expected)) << expected << " missing from\n" << info.output;
    // Every feature is optional: a host that offers none (Debian 11's lv2file) plays it too.
    EXPECT_FALSE (info.output.contains ("Required Features:")) << info.output;
    EXPECT_TRUE (lines.contains ("http://lv2plug.in/ns/ext/urid#map")) << info.output;

    // Each port: its symbol, its kinds and its designation. Stereo in and out, the eight sound
    // parameters in the host's order, the "enabled" port through which an LV2 host drives the
    // bypass, and the host's latency and free-wheeling ports.
    struct Port { juce::String symbol; const char* kind; const char* direction; juce::String designation; };
    const auto side = [] (const char* channel) { return juce::String ("http://lv2plug.in/ns/ext/port-groups#") + channel; };
    std::vector<Port> expected {
        { "audio_in_1", "lv2core#AudioPort", "InputPort", side ("left") },
        { "audio_in_2", "lv2core#AudioPort", "InputPort", side ("right") },
        { "audio_out_1", "lv2core#AudioPort", "OutputPort", side ("left") },
        { "audio_out_2", "lv2core#AudioPort", "OutputPort", side ("right") },
    };
    for (size_t i = 0; i < ParameterContract::soundCount; ++i)
        expected.push_back ({ ParameterContract::rows[i].id, "lv2core#ControlPort", "InputPort", {} });
    expected.push_back ({ "enabled", "lv2core#ControlPort", "InputPort", lv2Core + "enabled" });
    expected.push_back ({ "latency", "lv2core#ControlPort", "OutputPort", lv2Core + "latency" });
    expected.push_back ({ "freeWheeling", "lv2core#ControlPort", "InputPort", lv2Core + "freeWheeling" });

    const auto ports = portSections (info.output);
    ASSERT_EQ (ports.size(), expected.size()) << info.output;

    for (size_t index = 0; index < ports.size(); ++index)
    {
        const auto& port = ports[index];
        const auto& e = expected[index];
        EXPECT_TRUE (port.contains (e.symbol)) << index << ": " << port.joinIntoString (" | ");
        EXPECT_TRUE (port.contains (lv2Core + e.direction)) << e.symbol;
        EXPECT_NE (port.joinIntoString (" ").indexOf (e.kind), -1) << e.symbol;
        if (e.designation.isNotEmpty())
        {
            EXPECT_TRUE (port.contains (e.designation)) << e.symbol << ": " << port.joinIntoString (" | ");
        }
    }

    // A host that plays the plug-in starts it enabled, that is with the bypass off; the switch
    // is a toggle.
    const auto& enabled = ports[4 + ParameterContract::soundCount];
    EXPECT_TRUE (enabled.contains ("Default:     1.000000")) << enabled.joinIntoString (" | ");
    EXPECT_TRUE (enabled.contains ("Properties:  " + lv2Core + "toggled")) << enabled.joinIntoString (" | ");
}

TEST (Lv2Listing, TheParameterPortsCarryTheNamesRangesDefaultsStepsAndUnits)
{
    // The plug-in's description as serd, the Turtle reader under lilv, reads it.
    const auto description = builtLv2Bundle().getChildFile ("dsp.ttl");
    const auto parsed = runLv2Tool ({ "serdi", "-i", "turtle", "-o", "ntriples", description.getFullPathName() }, buildFolder);
    ASSERT_EQ (parsed.exitCode, 0) << parsed.output;

    // Each port's properties by its symbol.
    std::map<juce::String, std::map<juce::String, juce::String>> bySubject;
    for (const auto& t : triplesOf (parsed.output))
        bySubject[t.subject][t.predicate] = t.object;
    std::map<juce::String, std::map<juce::String, juce::String>> ports;
    for (const auto& [subject, properties] : bySubject)
        if (const auto symbol = properties.find (iri (lv2Core + "symbol")); symbol != properties.end())
            ports[literal (symbol->second)] = properties;

    for (size_t i = 0; i < ParameterContract::soundCount; ++i)
    {
        const auto& e = ParameterContract::rows[i];
        ASSERT_EQ (ports.count (e.id), 1u) << e.id;
        auto& p = ports[e.id];
        EXPECT_EQ (literal (p[iri (lv2Core + "index")]).getIntValue(), 4 + (int) i) << e.id;
        EXPECT_EQ (literal (p[iri (lv2Core + "name")]), e.name) << e.id;
        EXPECT_DOUBLE_EQ (literal (p[iri (lv2Core + "minimum")]).getDoubleValue(), e.minimum) << e.id;
        EXPECT_DOUBLE_EQ (literal (p[iri (lv2Core + "maximum")]).getDoubleValue(), e.maximum) << e.id;
        EXPECT_NEAR (literal (p[iri (lv2Core + "default")]).getDoubleValue(), e.defaultValue, 1e-7) << e.id;
    }

    // The output level in decibels, in the 361 steps of 0.1 dB from -24 to +12.
    auto& gain = ports["gain"];
    EXPECT_EQ (gain[iri ("http://lv2plug.in/ns/extensions/units#unit")], iri ("http://lv2plug.in/ns/extensions/units#db"));
    EXPECT_EQ (literal (gain[iri ("http://lv2plug.in/ns/ext/port-props#rangeSteps")]).getIntValue(), 361);
    EXPECT_EQ (ports["twist"].count (iri ("http://lv2plug.in/ns/extensions/units#unit")), 0u);
}

// The same URI as the earlier LV2 (JUCE's client, version 0.0.3), its minor version raised for
// the new ports; a distortion effect.
TEST (Lv2Listing, TheVersionIsRaisedAndThePluginIsADistortionEffect)
{
    const auto description = builtLv2Bundle().getChildFile ("dsp.ttl");
    const auto parsed = runLv2Tool ({ "serdi", "-i", "turtle", "-o", "ntriples", description.getFullPathName() }, buildFolder);
    ASSERT_EQ (parsed.exitCode, 0) << parsed.output;

    juce::StringArray types;
    std::map<juce::String, juce::String> plugin;
    for (const auto& t : triplesOf (parsed.output))
        if (t.subject == iri (lv2PluginUri()))
        {
            plugin[t.predicate] = t.object;
            if (t.predicate == iri ("http://www.w3.org/1999/02/22-rdf-syntax-ns#type"))
                types.add (t.object);
        }

    EXPECT_TRUE (types.contains (iri (lv2Core + "Plugin"))) << types.joinIntoString (" ");
    EXPECT_TRUE (types.contains (iri (lv2Core + "DistortionPlugin"))) << types.joinIntoString (" ");
    EXPECT_EQ (literal (plugin[iri (lv2Core + "minorVersion")]).getIntValue(), 2);
    // The micro version follows the project's patch number.
    EXPECT_EQ (literal (plugin[iri (lv2Core + "microVersion")]), juce::StringArray::fromTokens (KRUMB_VERSION, ".", "")[2]);
}

// The library exports the two entries LV2 hosts look up, the plug-in's and the UI's: nothing of
// JUCE, the C++ runtime or the codecs meets the host's own.
TEST (Lv2Listing, TheLibraryExportsOnlyTheDescriptors)
{
    const auto symbols = runCommand ({ "nm", "-D", "--defined-only", builtLv2Bundle().getChildFile ("libKrumb.so").getFullPathName() }, 30000);
    ASSERT_EQ (symbols.exitCode, 0) << symbols.output;

    juce::StringArray names;
    for (const auto& line : linesOf (symbols.output))
        names.add (line.fromLastOccurrenceOf (" ", false, false));
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "lv2_descriptor", "lv2ui_descriptor" })) << symbols.output;
}

// The X11 UI, in the plug-in's own library, as lv2info finds it; what it asks of the host (its
// window, its idle calls, the plug-in instance) and offers it (idle calls, a resize, the scale
// factor option), as serdi reads ui.ttl.
TEST (Lv2Listing, TheX11UiLivesInThePluginsLibraryAndNamesWhatItNeedsOfTheHost)
{
    const auto uiUri = lv2PluginUri() + "#UI";
    const auto info = runLv2Tool ({ "lv2info", lv2PluginUri() }, buildFolder);
    ASSERT_EQ (info.exitCode, 0) << info.output;
    const auto lines = linesOf (info.output);
    const auto ui = lines.indexOf (uiUri);
    ASSERT_GT (ui, lines.indexOf ("UIs:")) << info.output;
    EXPECT_EQ (lines[ui + 1], "Class:  http://lv2plug.in/ns/extensions/ui#X11UI");
    EXPECT_TRUE (lines[ui + 2].startsWith ("Binary: file://") && lines[ui + 2].endsWith ("/Krumb.lv2/libKrumb.so")) << lines[ui + 2];

    const auto parsed = runLv2Tool ({ "serdi", "-i", "turtle", "-o", "ntriples", builtLv2Bundle().getChildFile ("ui.ttl").getFullPathName() },
                                    buildFolder);
    ASSERT_EQ (parsed.exitCode, 0) << parsed.output;
    std::map<juce::String, juce::StringArray> said;
    for (const auto& t : triplesOf (parsed.output))
        if (t.subject == iri (uiUri))
            said[t.predicate].add (t.object);

    const juce::String uiExtension = "http://lv2plug.in/ns/extensions/ui#", options = "http://lv2plug.in/ns/ext/options#";
    const auto has = [&] (const juce::String& predicate, const juce::StringArray& objects)
    {
        auto got = said[iri (predicate)];
        got.sort (false);
        auto want = objects;
        want.sort (false);
        EXPECT_EQ (got, want) << predicate;
    };
    has (lv2Core + "requiredFeature", { iri (uiExtension + "idleInterface"), iri (uiExtension + "parent"), iri ("http://lv2plug.in/ns/ext/instance-access") });
    has (lv2Core + "optionalFeature", { iri (uiExtension + "resize"), iri (uiExtension + "touch"), iri (options + "options"), iri ("http://lv2plug.in/ns/ext/urid#map") });
    has (lv2Core + "extensionData", { iri (uiExtension + "idleInterface"), iri (uiExtension + "resize"), iri (options + "interface") });
    has (options + "supportedOption", { iri (uiExtension + "scaleFactor") });
}
