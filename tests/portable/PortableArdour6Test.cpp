#include "ardour/ArdourTestSupport.h"
#include "host/AudioFileTestSupport.h"
#include "portable/PortableRootRun.h"

#include <gtest/gtest.h>

// Debian 11's Ardour 6.5 plays a session with the portable tarball's LV2, installed by its
// install.sh into an empty home, in the root it was built in. Ardour 6.5 has no Lua interpreter
// and its ardour6-export hangs in every session (its export pre-roll waits, in the engine's own
// thread, for the lock that thread holds), so the session, written here, starts playing as it
// loads (auto-play) in hardour, Ardour's headless player, on a JACK server with its dummy driver;
// the capture probe after Krumb keeps what Krumb played, the lifecycle probe ahead of it counts
// the silence before the region (JACK's dummy driver keeps real time: the test lasts as long as
// the playing).
namespace
{
    constexpr int regionPosition = 24000; // after Ardour's fade-in at the start of playback

    juce::String regionXml (int id, int wholeFile, int position, int length)
    {
        return juce::String::formatted ("<Region name=\"input\" id=\"%d\" type=\"audio\" whole-file=\"%d\" start=\"0\" length=\"%d\" position=\"%d\""
                                        " muted=\"0\" opaque=\"1\" layering-index=\"0\" scale-amplitude=\"1\" envelope-active=\"0\" default-fade-in=\"0\""
                                        " default-fade-out=\"0\" fade-in-active=\"0\" fade-out-active=\"0\""
                                        " positional-lock-style=\"AudioTime\" channels=\"2\" source-0=\"9001\" source-1=\"9002\""
                                        " master-source-0=\"9001\" master-source-1=\"9002\"/>",
                                        id, wholeFile, length, position);
    }

    juce::String lv2ProcessorXml (int id, const juce::String& uri, const juce::String& ports)
    {
        return "<Processor id=\"" + juce::String (id) + "\" name=\"" + uri + "\" active=\"1\" user-latency=\"0\" use-user-latency=\"0\""
               " type=\"lv2\" unique-id=\"" + uri + "\" count=\"1\" custom=\"0\"><lv2>" + ports + "</lv2></Processor>";
    }

    // The track: the region through the lifecycle probe, Krumb with its control ports set (the
    // values Ardour saves for an LV2's ports) and the capture probe, into the master bus.
    juce::String trackXml()
    {
        return R"(<Route version="6000" id="9100" name="Krumb" default-type="audio" strict-io="1" active="1" denormal-protection="0" meter-point="MeterPostFader" disk-io-point="DiskIOPreFader" meter-type="MeterPeak" audio-playlist="9200" saved-meter-point="MeterPostFader" alignment-choice="Automatic" mode="Normal">
<PresentationInfo order="1" flags="AudioTrack,OrderSet" color="0"/>
<IO name="Krumb" id="9101" direction="Input" default-type="audio"><Port type="audio" name="Krumb/audio_in 1"/><Port type="audio" name="Krumb/audio_in 2"/></IO>
<IO name="Krumb" id="9102" direction="Output" default-type="audio"><Port type="audio" name="Krumb/audio_out 1"><Connection other="Master/audio_in 1"/></Port><Port type="audio" name="Krumb/audio_out 2"><Connection other="Master/audio_in 2"/></Port></IO>
<Processor id="9103" name="recorder:Krumb" active="1" user-latency="0" use-user-latency="0" type="diskwriter" record-safe="0"/>
<Processor id="9104" name="player:Krumb" active="1" user-latency="0" use-user-latency="0" type="diskreader"/>
)" + lv2ProcessorXml (9105, "urn:krumb:test:lifecycle-probe", {})
               + lv2ProcessorXml (9106, "https://www.quellbrooklabs.com/plugins/krumb",
                                  R"(<Port symbol="twist" value="0.8"/><Port symbol="repeat" value="0.7"/><Port symbol="pitch" value="0.6"/><Port symbol="reverse" value="0.5"/>)")
               + lv2ProcessorXml (9107, "urn:krumb:test:capture-probe", {}) + R"(
<Processor id="9108" name="Amp" active="1" user-latency="0" use-user-latency="0" type="amp"><Controllable name="gaincontrol" id="9109" flags="GainLike" value="1"/></Processor>
<Processor id="9110" name="meter-Krumb" active="1" user-latency="0" use-user-latency="0" type="meter"/>
<Processor id="9111" name="Krumb" active="1" user-latency="0" use-user-latency="0" own-input="1" own-output="0" output="Krumb" type="main-outs" role="Main"><PannerShell bypassed="1" user-panner="" linked-to-route="1"/></Processor>
</Route>
)";
    }

    // Gives an empty session made by ardour6-new_session the track, the input file as its
    // region, and auto-play.
    void addTrack (const juce::File& sessionFile, int frames)
    {
        auto xml = sessionFile.loadFileAsString();
        const auto replace = [&xml] (const juce::String& what, const juce::String& with)
        {
            EXPECT_TRUE (xml.contains (what)) << what;
            xml = xml.replace (what, with);
        };
        replace ("<Sources/>", R"(<Sources><Source name="input.wav" type="audio" flags="" id="9001" captured-for="" channel="0" origin="" gain="1"/>)"
                               R"(<Source name="input.wav" type="audio" flags="" id="9002" captured-for="" channel="1" origin="" gain="1"/></Sources>)");
        replace ("<Regions/>", "<Regions>" + regionXml (9003, 1, 0, frames) + "</Regions>");
        replace ("<Locations/>", juce::String::formatted ("<Locations><Location id=\"9005\" name=\"session\" start=\"0\" end=\"%d\" flags=\"IsSessionRange\""
                                                          " locked=\"0\" timestamp=\"0\" position-lock-style=\"AudioTime\"/></Locations>",
                                                          regionPosition + frames));
        replace ("<Playlists/>", "<Playlists><Playlist id=\"9200\" name=\"Krumb\" type=\"audio\" orig-track-id=\"9100\" shared-with-ids=\"\" frozen=\"0\""
                                 " combine-ops=\"0\">" + regionXml (9004, 0, regionPosition, frames) + "</Playlist></Playlists>");
        replace ("<Option name=\"auto-play\" value=\"0\"/>", "<Option name=\"auto-play\" value=\"1\"/>");
        for (int channel : { 1, 2 })
            replace ("<Port type=\"audio\" name=\"Master/audio_in " + juce::String (channel) + "\"/>",
                     "<Port type=\"audio\" name=\"Master/audio_in " + juce::String (channel) + "\"><Connection other=\"Krumb/audio_out "
                         + juce::String (channel) + "\"/></Port>");
        replace ("  </Routes>", trackXml() + "  </Routes>");
        EXPECT_TRUE (sessionFile.replaceWithText (xml));
    }

    // The frame of the first sound a probe heard, from its log line.
    juce::int64 firstSoundHeardBy (const ProbeLog& log, const juce::String& uri)
    {
        for (const auto& line : log.lines())
            if (line.startsWith ("first sound at frame") && line.contains (uri))
                return framesSinceActivation (line);
        return -1;
    }
}

TEST (PortableArdour6, PlaysTheInstalledLv2WithItsSavedPortValuesAsKrumbRenderAfterTheSilenceBeforeTheRegion)
{
    RootWorkFolder work;
    const auto home = work.folder().getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    const auto tarball = work.folder().getChildFile (portableTarball().getFileName());
    ASSERT_TRUE (portableTarball().copyFileTo (tarball));
    for (const auto* name : { "LifecycleProbe.c", "probe.ttl", "manifest.ttl.in" })
        ASSERT_TRUE (juce::File (KRUMB_PROBE_SOURCES).getChildFile (name).copyFileTo (work.folder().getChildFile (name)));

    const auto made = work.run (R"(export HOME="$W/home"
        cd "$W" && tar -xJf "$1" && krumb-*-linux-x86_64/install.sh
        probe="$HOME/.lv2/LifecycleProbe.lv2"
        mkdir -p "$probe" && cp probe.ttl "$probe/" && sed 's/@PROBE_BINARY@/probe.so/' manifest.ttl.in >"$probe/manifest.ttl"
        cc -shared -fPIC -O2 -o "$probe/probe.so" LifecycleProbe.c
        ardour6-new_session -s 48000 "$W/krumb" krumb)",
                                { tarball.getFullPathName() });
    ASSERT_EQ (made.exitCode, 0) << made.output;

    const auto input = GoldenRenders::testSignal (2);
    // The session's folder has its name: Ardour names the folder of its audio files after it.
    const auto session = work.folder().getChildFile ("krumb");
    juce::WavAudioFormat wav;
    const auto audioFile = session.getChildFile ("interchange/krumb/audiofiles/input.wav");
    ASSERT_TRUE (audioFile.getParentDirectory().isDirectory()) << made.output;
    writeAudio (audioFile, wav, input, GoldenRenders::sampleRate, 32);
    addTrack (session.getChildFile ("krumb.ardour"), input.getNumSamples());

    // Played until the capture probe has kept the region, with the project's patience.
    const auto played = work.run (R"sh(export HOME="$W/home" KRUMB_PROBE_LOG="$W/probe.log" KRUMB_PROBE_CAPTURE="$W/capture.raw"
        # A JACK server of its own: /dev/shm, where JACK keeps its files, private to this namespace.
        mount -t tmpfs krumb-jack /dev/shm
        jackd --no-realtime -d dummy -r 48000 -p 1024 >"$W/jackd.log" 2>&1 &
        jackd=$!
        for i in $(seq 300); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
        LD_LIBRARY_PATH=/usr/lib/ardour6 ARDOUR_DATA_PATH=/usr/share/ardour6 ARDOUR_CONFIG_PATH=/etc/ardour6 ARDOUR_DLL_PATH=/usr/lib/ardour6 \
            /usr/lib/ardour6/hardour-6.5.0~ds0 "$W/krumb" krumb >"$W/hardour.log" 2>&1 &
        hardour=$!
        frames() { [ -f "$W/capture.raw" ] && echo $(( $(stat -c %s "$W/capture.raw") / 8 )) || echo 0; }
        for i in $(seq 300); do
            first=$(sed -n 's/^first sound at frame \([0-9]*\).*lifecycle-probe.*/\1/p' "$W/probe.log" 2>/dev/null || true)
            [ -n "$first" ] && [ "$(frames)" -ge $((first + $1)) ] && break
            sleep 0.1
        done
        kill $hardour $jackd || true
        cat "$W/hardour.log" "$W/jackd.log")sh",
                                  { juce::String (input.getNumSamples()) });
    ASSERT_EQ (played.exitCode, 0) << played.output;
    EXPECT_FALSE (played.output.contains ("Failed to instantiate") || played.output.contains ("plugin-stub")) << played.output;

    // What Ardour 6.5 tells an LV2: no bounded block length, the block lengths and the rate.
    const ProbeLog log (work.folder().getChildFile ("probe.log"));
    EXPECT_FALSE (log.lines().contains ("instantiate feature http://lv2plug.in/ns/ext/buf-size#boundedBlockLength"));
    for (const auto* expected : { "instantiate option http://lv2plug.in/ns/ext/buf-size#nominalBlockLength = 1024",
                                  "instantiate option http://lv2plug.in/ns/ext/buf-size#maxBlockLength = 8192",
                                  "instantiate option http://lv2plug.in/ns/ext/parameters#sampleRate = 48000" })
        EXPECT_TRUE (log.lines().contains (expected)) << expected;

    const auto silence = firstSoundHeardBy (log, "lifecycle-probe");
    ASSERT_GT (silence, 0) << log.lines().joinIntoString ("\n") << played.output;
    juce::MemoryBlock raw;
    ASSERT_TRUE (work.folder().getChildFile ("capture.raw").loadFileAsData (raw));
    const auto* frames = static_cast<const float*> (raw.getData());
    ASSERT_GE ((juce::int64) (raw.getSize() / 8), silence + input.getNumSamples());
    juce::AudioBuffer<float> playedAudio (2, input.getNumSamples());
    for (int i = 0; i < input.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            playedAudio.setSample (c, i, frames[2 * (silence + i) + c]);

    EXPECT_EQ (firstDifferingFrame (playedAudio, krumbRenderAfterSilence (work.folder(), input, silence,
                                                                      { "twist=0.8", "repeat=0.7", "pitch=0.6", "reverse=0.5" })), -1)
        << "krumb-render after " << silence << " frames of silence";
}
