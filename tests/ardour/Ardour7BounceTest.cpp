#include "ardour/ArdourTestSupport.h"
#include "host/AudioFileTestSupport.h"
#include "process/TemporaryHome.h"
#include "support/GoldenRenders.h"

#include <gtest/gtest.h>

// Krumb in Debian 12's Ardour 7.3, headless (ardour7-lua and tests/ardour/bounce-session.lua): a
// session whose two tracks play the golden renders' signal through Krumb's VST3 and its LV2 (the
// VST3's through the lifecycle probe first), into channels 1-2 and 3-4 of the bounce, bounced as
// a user exports it, saved, reopened and bounced again. Ardour finds the built bundles and the
// probe through LV2_PATH and VST3_PATH and keeps its configuration in a temporary home.
namespace
{
    const juce::StringArray krumbRenderValues { "twist=0.8", "repeat=0.7", "pitch=0.6", "reverse=0.5" };
    const juce::StringArray ardourValues { "Twist=0.8", "Repeat=0.7", "Pitch=0.6", "Reverse=0.5" };

    class Ardour7Session
    {
    public:
        Ardour7Session() : session (work.getChildFile ("krumb")), log (work.getChildFile ("probe.log"))
        {
            EXPECT_TRUE (work.createDirectory());
            const auto presets = home.folder().getChildFile (juce::String (TemporaryHome::applicationDataFolder) + "/ardour7/export");
            EXPECT_TRUE (presets.createDirectory());
            for (const auto& preset : juce::File (KRUMB_ARDOUR_EXPORT_PRESETS).findChildFiles (juce::File::findFiles, false))
                EXPECT_TRUE (preset.copyFileTo (presets.getChildFile (preset.getFileName())));

            // Ardour lists a VST3 from its scanner's cache only, which its GUI fills at start-up.
            const auto scan = runCommand ({ "/usr/bin/env", "LD_LIBRARY_PATH=" + juce::File (KRUMB_ARDOUR_VST3_SCANNER).getParentDirectory().getFullPathName(),
                                            KRUMB_ARDOUR_VST3_SCANNER, "--quiet", KRUMB_VST3_BUNDLE_PATH });
            EXPECT_EQ (scan.exitCode, 0) << scan.output;

            juce::WavAudioFormat wav;
            const auto inputFile = work.getChildFile ("input.wav");
            writeAudio (inputFile, wav, input, GoldenRenders::sampleRate, 32);
            lua ("create", { inputFile.getFullPathName(), juce::String (input.getNumSamples()) });
        }

        // Runs bounce-session.lua with its arguments after the session's folder; its output.
        juce::String lua (const juce::String& mode, const juce::StringArray& args) const
        {
            juce::StringArray command { "/usr/bin/env", "KRUMB_PROBE_LOG=" + log.getFullPathName(),
                                        "LV2_PATH=" + juce::String (KRUMB_PROBE_BUNDLES) + ":" + juce::File (KRUMB_LV2_BUNDLE_PATH).getParentDirectory().getFullPathName(),
                                        "VST3_PATH=" + juce::File (KRUMB_VST3_BUNDLE_PATH).getParentDirectory().getFullPathName(),
                                        KRUMB_ARDOUR_LUA, KRUMB_BOUNCE_SESSION_SCRIPT, mode, session.getFullPathName() };
            command.addArray (args);
            const auto run = runCommand (command, 120000);
            EXPECT_EQ (run.exitCode, 0) << mode << ": " << run.output;
            return run.output;
        }

        struct Bounce
        {
            juce::AudioBuffer<float> vst3, lv2; // channels 1-2 and 3-4
            juce::String output;                // the controls, as the script printed them
        };

        // Loads the saved session and bounces it (the n-th time, from 0).
        Bounce bounce (int n) const
        {
            const auto file = work.getChildFile ("bounce-" + juce::String (n) + ".wav");
            Bounce result;
            result.output = lua ("bounce", { file.getFullPathName() });
            const auto bounced = readAudio (file);
            EXPECT_TRUE (bounced.isFloat);
            EXPECT_EQ (bounced.sampleRate, GoldenRenders::sampleRate);
            EXPECT_EQ (bounced.audio.getNumChannels(), 4);
            if (bounced.audio.getNumChannels() == 4)
                for (const auto& [pair, first] : { std::pair { &result.vst3, 0 }, std::pair { &result.lv2, 2 } })
                {
                    pair->setSize (2, bounced.audio.getNumSamples());
                    for (int c = 0; c < 2; ++c)
                        pair->copyFrom (c, 0, bounced.audio, first + c, 0, bounced.audio.getNumSamples());
                }
            return result;
        }

        ProbeLog probeLog() const { return ProbeLog (log); }

        juce::File workFolder() const { return work; }

        const juce::AudioBuffer<float> input = GoldenRenders::testSignal (2);

    private:
        TemporaryHome home;
        juce::File work = home.folder().getChildFile ("work");
        juce::File session, log;
    };

    // A control line that the bounce step prints: "control LV2 Twist 0.800000012".
    double controlValue (const juce::String& output, const juce::String& format, const juce::String& name)
    {
        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith ("control " + format + " " + name + " "))
                return line.fromLastOccurrenceOf (" ", false, false).getDoubleValue();
        ADD_FAILURE() << "no control " << format << " " << name << " in:\n" << output;
        return -1.0;
    }
}

// What Ardour 7.3 tells an LV2 before a bounce: the block lengths and the sample rate at
// instantiation, then nothing. The bounce runs it free-wheeling through the export's two seconds
// of silent pre-roll without activating it again, and only after the bounce deactivates and
// activates it (Ardour's flush of every plug-in).
TEST (Ardour7, TellsAnLv2NothingBeforeABounceAndRunsItThroughTwoSecondsOfSilenceFirst)
{
    Ardour7Session session;
    session.lua ("build", {});
    session.bounce (0);
    const auto log = session.probeLog();
    const auto loaded = log.find ("host: loaded");
    ASSERT_GE (loaded, 0) << log.lines().joinIntoString ("\n");

    const auto loading = log.between (log.find ("host: added the plug-ins and the probe"), loaded);
    for (const auto* expected : { "instantiate urn:krumb:test:lifecycle-probe rate 48000", "instantiate feature http://lv2plug.in/ns/ext/buf-size#boundedBlockLength",
                                  "instantiate option http://lv2plug.in/ns/ext/buf-size#nominalBlockLength = 4096",
                                  "instantiate option http://lv2plug.in/ns/ext/buf-size#maxBlockLength = 8192",
                                  "instantiate option http://lv2plug.in/ns/ext/parameters#sampleRate = 48000", "activate" })
        EXPECT_TRUE (loading.contains (expected)) << expected << " is not in:\n" << loading.joinIntoString ("\n");

    const auto start = log.find ("host: bounce starts", loaded), sound = log.find ("first sound at frame", start),
               done = log.find ("host: bounce done", start);
    ASSERT_TRUE (start >= 0 && sound > start && done > sound) << log.lines().joinIntoString ("\n");
    const auto beforeTheSound = log.between (loaded, sound);
    for (const auto& line : beforeTheSound)
        EXPECT_FALSE (line == "activate" || line == "deactivate" || line.startsWith ("options")) << "before the bounce's first sound: " << line;

    const auto freeWheeling = log.find ("run 4096 frames, free-wheeling 1", start);
    ASSERT_TRUE (freeWheeling > start && freeWheeling < sound) << beforeTheSound.joinIntoString ("\n");
    const auto preRoll = log.firstSoundOfBounce (0) - framesSinceActivation (log.lines()[freeWheeling]);
    EXPECT_GE (preRoll, 96000) << "frames of free-wheeling silence before the region";
    EXPECT_LT (preRoll, 96000 + 4096) << "frames of free-wheeling silence before the region";

    const auto afterTheSound = log.between (sound, done);
    EXPECT_TRUE (afterTheSound.contains ("deactivate") && afterTheSound.contains ("activate")) << afterTheSound.joinIntoString ("\n");
}

// Neither format is prepared or activated again for a bounce, so each bounce is what krumb-render
// makes of the input after the silence the plug-ins have been fed since the session loaded: as
// many frames as the probe beside them counted. The VST3 and the LV2 bounce the same samples, bit
// for bit, and after reopening the session, whose controls show the saved values, again.
TEST (Ardour7, BouncesTheVst3AndTheLv2AlikeAsKrumbRenderAfterTheSilenceTheyWereFedAndAgainAfterReopening)
{
    Ardour7Session session;
    session.lua ("build", ardourValues);

    for (int n = 0; n < 2; ++n)
    {
        SCOPED_TRACE (n == 0 ? "the first bounce" : "the bounce after reopening");
        const auto bounce = session.bounce (n);
        const auto silence = session.probeLog().firstSoundOfBounce (n);
        ASSERT_GT (silence, 0) << session.probeLog().lines().joinIntoString ("\n");

        EXPECT_EQ (firstDifferingFrame (bounce.vst3, bounce.lv2), -1) << "the VST3's and the LV2's tracks";
        EXPECT_EQ (firstDifferingFrame (bounce.vst3, krumbRenderAfterSilence (session.workFolder(), session.input, silence, krumbRenderValues)), -1)
            << "krumb-render after " << silence << " frames of silence";

        for (const juce::String format : { "VST3", "LV2" })
            for (const auto& [name, value] : std::map<juce::String, double> { { "Twist", 0.8 }, { "Repeat", 0.7 }, { "Pitch", 0.6 }, { "Reverse", 0.5 } })
                EXPECT_NEAR (controlValue (bounce.output, format, name), value, 1.0e-6) << format << " " << name;
    }
}
