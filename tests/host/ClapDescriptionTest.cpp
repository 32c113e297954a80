/*
 * Checks what the built CLAP module tells a host before any sound is processed. The first test
 * reads the descriptor straight from the module; most of the others load an instance and call its
 * extensions through the C function tables, as a host would. Expected parameter data comes from
 * ParameterContract, and expected texts from the VST3 bundle loaded beside the CLAP. Two tests run
 * outside programs, nm and Qtractor's scanner, and read their printed output. Each test loads what
 * it needs, so their order does not matter.
 */
#include "host/ClapTestSupport.h"
#include "host/HostParameters.h"
#include "support/CommandRun.h"
#include "support/ParameterContract.h"

#include <gtest/gtest.h>

#include <set>

// What a CLAP host's scan reads: the one plug-in, its identity and its features.
TEST (ClapDescription, TheModuleListsKrumbByQuellbrookLabs)
{
    const ClapModule module (builtClap());
    // A failed load must end the test here, since the next lines go through the factory and
    // descriptor pointers.
    ASSERT_TRUE (module.getError().isEmpty()) << module.getError();
    ASSERT_EQ (module.factory->get_plugin_count (module.factory), 1u);

    const auto& d = *module.descriptor;
    EXPECT_EQ (d.clap_version.major, 1u);
    EXPECT_STREQ (d.id, "com.quellbrooklabs.krumb");
    EXPECT_STREQ (d.name, "Krumb");
    EXPECT_STREQ (d.vendor, "Quellbrook Labs");
    EXPECT_STREQ (d.url, "https://www.quellbrooklabs.com");
    EXPECT_STREQ (d.version, KRUMB_VERSION);
    EXPECT_GT (std::strlen (d.description), 0u);
    EXPECT_EQ (std::strchr (d.description, '\n'), nullptr);

    // The feature list is an array of strings ended by a null pointer. Collecting it in a set
    // makes the order irrelevant, while a missing or additional feature still fails.
    std::set<std::string> features;
    for (auto* const* feature = d.features; *feature != nullptr; ++feature)
        features.insert (*feature);
    EXPECT_EQ (features, (std::set<std::string> { "audio-effect", "distortion", "stereo", "mono" }));
}

// A CLAP module exports its entry and nothing else.
TEST (ClapDescription, TheModuleExportsClapEntryOnly)
{
    const auto run = runCommand ({ "nm", "-D", "--defined-only", builtClap().getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    juce::StringArray symbols;
    // nm prints an address, a type letter and the name on each line, so the text after the last
    // space is the symbol: "... T clap_entry" gives "clap_entry".
    for (const auto& line : juce::StringArray::fromLines (run.output.trim()))
        symbols.add (line.fromLastOccurrenceOf (" ", false, false));
    EXPECT_EQ (symbols, juce::StringArray { "clap_entry" });
}

// One main stereo input and output, in place; mono to mono as the second configuration.
TEST (ClapDescription, StereoPortsAndAMonoConfiguration)
{
    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    const auto* p = plugin->getPlugin();
    const auto* ports = plugin->extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
    const auto* configs = plugin->extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG);
    ASSERT_NE (ports, nullptr);
    ASSERT_NE (configs, nullptr);

    // Asks the plug-in afresh on every call, so it can be repeated after each select to see
    // whether the ports followed. A failed ASSERT in here leaves only the lambda, and the test
    // goes on.
    const auto expectPorts = [&] (uint32_t channels, const char* type)
    {
        for (const bool isInput : { true, false })
        {
            ASSERT_EQ (ports->count (p, isInput), 1u);
            clap_audio_port_info_t info {};
            ASSERT_TRUE (ports->get (p, 0, isInput, &info));
            EXPECT_EQ (info.channel_count, channels);
            EXPECT_STREQ (info.port_type, type);
            EXPECT_NE (info.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
            // The pair is named by the id of the port on the other side, so 0 on both sides means
            // that input 0 and output 0 may share one buffer. A port without a pair would give
            // CLAP_INVALID_ID.
            EXPECT_EQ (info.in_place_pair, 0u);
            EXPECT_STREQ (info.name, isInput ? "Input" : "Output");
        }
    };
    expectPorts (2, CLAP_PORT_STEREO);

    ASSERT_EQ (configs->count (p), 2u);
    clap_audio_ports_config_t stereo {}, mono {};
    ASSERT_TRUE (configs->get (p, 0, &stereo));
    ASSERT_TRUE (configs->get (p, 1, &mono));
    EXPECT_EQ (stereo.main_input_channel_count, 2u);
    EXPECT_EQ (stereo.main_output_channel_count, 2u);
    EXPECT_EQ (mono.main_input_channel_count, 1u);
    EXPECT_EQ (mono.main_output_channel_count, 1u);
    // With two configurations, index 2 is the first one past the end and must be refused.
    EXPECT_FALSE (configs->get (p, 2, &mono));

    // select takes the id that get reported, not the index. Going back to stereo afterwards makes
    // the later request for mono a real change, which an active plug-in has to refuse.
    ASSERT_TRUE (configs->select (p, mono.id));
    expectPorts (1, CLAP_PORT_MONO);
    ASSERT_TRUE (configs->select (p, stereo.id));
    expectPorts (2, CLAP_PORT_STEREO);

    // Not while active.
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_FALSE (configs->select (p, mono.id));
}

// No latency; a one-second tail at the activated rate; the same answer for real time and offline.
TEST (ClapDescription, LatencyTailAndRenderModes)
{
    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    const auto* p = plugin->getPlugin();
    const auto* latency = plugin->extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
    const auto* tail = plugin->extension<clap_plugin_tail_t> (CLAP_EXT_TAIL);
    const auto* render = plugin->extension<clap_plugin_render_t> (CLAP_EXT_RENDER);
    ASSERT_TRUE (latency != nullptr && tail != nullptr && render != nullptr);

    // CLAP gives the tail in samples, so one second must follow the rate: 44100 at 44.1 kHz, 96000
    // at 96 kHz. Each round releases the plug-in before the next rate is set.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        plugin->prepareToPlay (rate, 512);
        EXPECT_EQ (latency->get (p), 0u);
        EXPECT_EQ (tail->get (p), (uint32_t) rate) << rate;
        plugin->releaseResources();
    }
    // False tells the host that it may render faster than real time, which the offline mode below
    // relies on.
    EXPECT_FALSE (render->has_hard_realtime_requirement (p));
    EXPECT_TRUE (render->set (p, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (render->set (p, CLAP_RENDER_REALTIME));
}

// The nine in the host's order, ids numbered as the VST3 numbers them (the ID's JUCE hash with the
// top bit cleared), the contract's ranges and defaults, every one automatable, the eight sound
// parameters modulatable and bypass the host's stepped bypass switch.
TEST (ClapDescription, NineParametersWithStableIdsRangesAndFlags)
{
    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    const auto* p = plugin->getPlugin();
    const auto* params = plugin->extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    // Fatal, because the loop below takes a row's index as the plug-in's parameter index.
    ASSERT_EQ (params->count (p), (uint32_t) ParameterContract::rows.size());

    for (size_t i = 0; i < ParameterContract::rows.size(); ++i)
    {
        const auto& row = ParameterContract::rows[i];
        clap_param_info_t info {};
        ASSERT_TRUE (params->get_info (p, (uint32_t) i, &info));
        // The hash is a signed int; the cast keeps its bits and the mask clears the top one, so a
        // hash of -1 becomes 0xffffffff and then 0x7fffffff. The id depends on the text ID alone,
        // so reordering parameters keeps it, but renaming an ID changes it and breaks automation
        // saved by hosts.
        EXPECT_EQ (info.id, (clap_id) ((juce::uint32) juce::String (row.id).hashCode() & 0x7fffffffu)) << row.id;
        EXPECT_STREQ (info.name, row.name);
        EXPECT_EQ (info.min_value, row.minimum) << row.id;
        EXPECT_EQ (info.max_value, row.maximum) << row.id;
        EXPECT_NEAR (info.default_value, row.defaultValue, 1e-7) << row.id;
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u) << row.id;
        // A switch must be stepped and the bypass but not modulatable, and every other row the
        // reverse. Comparing each flag with isSwitch checks both directions at once.
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_MODULATABLE) != 0, ! row.isSwitch) << row.id;
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_BYPASS) != 0, row.isSwitch) << row.id;
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, row.isSwitch) << row.id;
        EXPECT_EQ (info.flags & (CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID), 0u) << row.id;

        // Starts away from the expected defaults, so a get_value that returned true without
        // writing anything would show.
        double value = -100.0;
        ASSERT_TRUE (params->get_value (p, info.id, &value));
        EXPECT_NEAR (value, row.defaultValue, 1e-7) << row.id;
    }
    clap_param_info_t beyond {};
    // Valid indices run from 0 to 8, so 9 is the first beyond the list. The unknown id after it
    // must be refused as well.
    EXPECT_FALSE (params->get_info (p, 9, &beyond));
    double value = 0.0;
    EXPECT_FALSE (params->get_value (p, 12345, &value));
}

// value_to_text shows what the VST3 shows for the same values; text_to_value reads the host's
// typing as the VST3 does, and refuses what is no value.
TEST (ClapDescription, TextsBothWaysAsTheVst3)
{
    auto plugin = loadBuiltClap();
    auto vst3 = loadBuiltBundle();
    ASSERT_TRUE (plugin != nullptr && vst3 != nullptr);
    const auto* p = plugin->getPlugin();
    const auto* params = plugin->extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);

    for (const auto& row : ParameterContract::rows)
    {
        auto* parameter = HostParameters::find (*vst3, row.id);
        ASSERT_NE (parameter, nullptr);
        const auto id = clapIdOf (*plugin, row.id);

        for (const double fraction : { 0.0, 0.123456, 0.5, 0.75, 1.0 })
        {
            // CLAP takes the real value and the VST3 parameter a fraction from 0 to 1, so the same
            // point is worked out for both. For gain, whose lowest value is -24, fraction 0 is
            // -24.
            const double value = row.minimum + fraction * (row.maximum - row.minimum);
            char text[64] {};
            // A switch has no text for values in between, so both sides are rounded alike:
            // 0.123456 becomes 0, while 0.5 and 0.75 become 1.
            ASSERT_TRUE (params->value_to_text (p, id, row.isSwitch ? std::round (value) : value, text, sizeof (text)));
            EXPECT_EQ (juce::String (text), parameter->getText ((float) (row.isSwitch ? std::round (fraction) : fraction), 64)) << row.id << " " << value;
        }
        // Three bytes hold two characters and the closing null, so "Off" must come back as "Of",
        // with the call still succeeding. This needs every default's text to be at least two
        // characters long.
        char truncated[3] {};
        ASSERT_TRUE (params->value_to_text (p, id, row.defaultValue, truncated, sizeof (truncated)));
        EXPECT_EQ (std::strlen (truncated), 2u) << row.id;
    }

    // An empty value means that the plug-in must refuse the text.
    struct Typed { const char* id; const char* text; std::optional<double> value; };
    const Typed typed[] {
        { "gain", "-30", -24.0 },   // held to the range
        { "gain", "-3.14", -3.1 },  // on the step
        { "twist", "0.25", 0.25 },
        { "twist", " 0.5 ", 0.5 },
        { "gain", "loud", std::nullopt },
        { "mix", "", std::nullopt },
        { "bypass", "On", 1.0 },
        { "bypass", "Off", 0.0 },
    };
    for (const auto& t : typed)
    {
        const auto id = clapIdOf (*plugin, t.id);
        double value = -100.0;
        const bool read = params->text_to_value (p, id, t.text, &value);
        EXPECT_EQ (read, t.value.has_value()) << t.id << " '" << t.text << "'";
        // A wrong acceptance or refusal has already failed above; this guard keeps the empty
        // optional from being read. The tolerance allows for float rounding, as a float holds -3.1
        // only to within about 1e-7.
        if (read && t.value)
        {
            EXPECT_NEAR (value, *t.value, 1e-6) << t.id << " '" << t.text << "'";
        }
    }
}

// A real host's scan: Debian's Qtractor, whose scanner reads "CLAP:path" and answers with one
// line per plug-in (format, name, audio ins:outs, MIDI ins:outs, parameter ins:outs, ...).
TEST (ClapDescription, QtractorsScannerListsKrumbWithTwoInputsAndTwoOutputs)
{
    const juce::File scanner ("/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan");
    ASSERT_TRUE (scanner.existsAsFile()) << "Debian's qtractor is not installed (scripts/setup.sh test)";

    // After sh -c, the first argument beyond the script becomes $0, here the scanner, and the next
    // $1, the module's path. The quotes keep paths with spaces whole. The exit code is that of the
    // pipeline's last command, the scanner.
    const auto run = runCommand ({ "sh", "-c", "echo \"CLAP:$1\" | \"$0\"", scanner.getFullPathName(), builtClap().getFullPathName() }, 60000);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto fields = juce::StringArray::fromTokens (run.output.trim(), "|", "");
    // Fields 0 to 6 are read below, so fewer than seven ends the test with the scanner's output
    // shown. More are accepted.
    ASSERT_GE (fields.size(), 7) << run.output;
    EXPECT_EQ (fields[0], "CLAP");
    EXPECT_EQ (fields[1], "Krumb");
    EXPECT_EQ (fields[2], "2:2");                                           // audio inputs and outputs
    EXPECT_EQ (fields[3], "0:0");                                           // no MIDI
    EXPECT_EQ (fields[4], "9:0");                                           // nine parameters in
    EXPECT_TRUE (fields[5].contains ("EXT")) << run.output;                 // an editor of its own
    EXPECT_EQ (fields[6], builtClap().getFullPathName());
}
