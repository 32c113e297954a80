#include "host/Lv2TestSupport.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

juce::File builtLv2Bundle()
{
    // KRUMB_TEST_PLUGIN_ARTEFACTS names another build's artefacts folder (JUCE's layout) to test:
    // the portable build's (tests/portable).
    const auto artefacts = juce::SystemStats::getEnvironmentVariable ("KRUMB_TEST_PLUGIN_ARTEFACTS", {});
    return artefacts.isEmpty() ? juce::File (KRUMB_LV2_BUNDLE_PATH) : juce::File (artefacts).getChildFile ("LV2/Krumb.lv2");
}

juce::String lv2PluginUri()
{
    return KRUMB_LV2_URI;
}

CommandRun runLv2Tool (const juce::StringArray& command, const juce::Array<juce::File>& lv2Folders, const juce::StringArray& environment)
{
    juce::StringArray paths;
    for (const auto& folder : lv2Folders)
        paths.add (folder.getFullPathName());

    juce::StringArray arguments { "env", "LV2_PATH=" + paths.joinIntoString (":") };
    arguments.addArray (environment);
    arguments.addArray (command);

    return runCommand (arguments, 60000);
}

juce::MemoryBlock stateChunk (const std::map<juce::String, float>& values)
{
    juce::XmlElement state ("KrumbState");
    for (const auto& [id, value] : values)
    {
        auto* parameter = state.createNewChildElement ("PARAM");
        parameter->setAttribute ("id", id);
        parameter->setAttribute ("value", value);
    }

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (state, chunk);
    return chunk;
}

void writeStatePreset (const juce::File& folder, const juce::String& label, const juce::MemoryBlock& chunk)
{
    const auto bundle = folder.getChildFile ("krumb-test-preset.lv2");
    ASSERT_TRUE (bundle.createDirectory());

    const juce::String prefixes = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";
    const auto appliesTo = "a pset:Preset ;\n    lv2:appliesTo <" + lv2PluginUri() + "> ;\n";

    ASSERT_TRUE (bundle.getChildFile ("manifest.ttl")
                     .replaceWithText (prefixes + "<preset.ttl>\n    " + appliesTo + "    rdfs:seeAlso <preset.ttl> .\n"));

    // The earlier LV2 (JUCE 7.0.5's client) kept its state as the host chunk in JUCE's base-64 text.
    ASSERT_TRUE (bundle.getChildFile ("preset.ttl")
                     .replaceWithText (prefixes + "<>\n    " + appliesTo + "    rdfs:label \"" + label + "\" ;\n"
                                       + "    state:state [ <" + lv2PluginUri() + ":StateString> \"" + chunk.toBase64Encoding()
                                       + "\" ] .\n"));
}
