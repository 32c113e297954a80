#include "host/ClapTestSupport.h"
#include "host/HostParameters.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int inputLength = 36000;
    constexpr int renderLength = 48000;

    const ParameterValues startValues { { "twist", 1.0f }, { "repeat", 1.0f }, { "pitch", 0.9f }, { "reverse", 0.7f },
                                        { "growl", 0.6f }, { "air", 0.2f }, { "mix", 1.0f }, { "gain", -2.0f } };

    std::unique_ptr<ClapPluginInstance> preparedClap (int channels, int maximumBlock)
    {
        auto plugin = loadBuiltClap();
        if (plugin != nullptr)
        {
            EXPECT_TRUE (BlockRenderer::prepare (*plugin, channels, sampleRate, maximumBlock));
            setOnHost (*plugin, startValues);
        }
        return plugin;
    }

    // The in-process processor, prepared as a VST3 host prepares the bundle, at the start values.
    struct InProcess
    {
        InProcess (int channels, int maximumBlock)
        {
            EXPECT_TRUE (BlockRenderer::prepare (processor, channels, sampleRate, maximumBlock));
            setInProcess (processor, startValues);
        }
        KrumbAudioProcessor processor;
    };

    float largestChange (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
    {
        float largest = 0.0f;
        for (int c = 0; c < input.getNumChannels(); ++c)
            for (int i = 0; i < juce::jmin (input.getNumSamples(), output.getNumSamples()); ++i)
                largest = std::max (largest, std::abs (output.getSample (c, i) - input.getSample (c, i)));
        return largest;
    }

    void expectSame (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, const std::string& what)
    {
        std::string first;
        EXPECT_EQ (countDifferingSamples (a, b, first), 0) << what << ", first at " << first;
    }
}

// The same values and blocks give the processor's samples bit for bit: stereo and mono, in place
// and not, blocks of one sample, and host changes between blocks (every event at sample 0).
TEST (ClapAudio, OutputEqualsTheInProcessProcessorSampleForSample)
{
    struct Scenario { const char* name; int channels, block; bool inPlace; juce::int64 changeAt = -1; };
    const Scenario scenarios[] {
        { "stereo, blocks of 512", 2, 512, false },
        { "stereo in place", 2, 512, true },
        { "mono, blocks of 480", 1, 480, false },
        { "blocks of one sample", 2, 1, false },
        { "values moved at 24064", 2, 512, false, 24064 },
    };
    const ParameterValues change { { "twist", 0.2f }, { "pitch", 0.0f }, { "gain", -9.0f }, { "mix", 0.6f }, { "bypass", 1.0f } };

    for (const auto& s : scenarios)
    {
        const auto input = makeTestSignal (s.channels, inputLength, sampleRate);
        const auto length = s.block == 1 ? 6000 : renderLength;
        auto plugin = preparedClap (s.channels, s.block);
        ASSERT_NE (plugin, nullptr);
        plugin->setInPlace (s.inPlace);
        const auto clap = renderThroughClap (*plugin, input, length, s.block, [&] (ClapPluginInstance& p, juce::int64 start)
        {
            if (start == s.changeAt)
                setOnHost (p, change);
        });

        InProcess reference (s.channels, s.block);
        const auto expected = renderInPieces (reference.processor, input, length, { s.block }, [&] (KrumbAudioProcessor& p, juce::int64 start)
        {
            if (start == s.changeAt)
                setInProcess (p, change);
        });

        expectSame (clap, expected, s.name);
        EXPECT_GT (largestChange (input, clap), 0.1f) << s.name << ": the plug-in left the sound alone";
    }
}

// A value event in the middle of a block takes effect at its sample: the same output as the
// processor given the block in two, the change between them. Several events in one block too.
TEST (ClapAudio, AnEventInsideABlockActsAtItsSample)
{
    const auto input = makeTestSignal (2, inputLength, sampleRate);
    const int twist = parameterIndex ("twist"), gain = parameterIndex ("gain");

    auto plugin = preparedClap (2, 512);
    ASSERT_NE (plugin, nullptr);
    const auto clap = renderThroughClap (*plugin, input, renderLength, 512, [&] (ClapPluginInstance& p, juce::int64 start)
    {
        if (start == 512 * 20)
        {
            p.addEventForNextBlock ({ 300, gain, -12.0 });
            p.addEventForNextBlock ({ 200, twist, 0.15 });
            p.addEventForNextBlock ({ 300, twist, 0.4 }); // two at one sample: in order
        }
    });

    InProcess reference (2, 512);
    // Blocks of 512 but the 21st, cut at 200 and 300.
    std::vector<int> pieces (20, 512);
    pieces.insert (pieces.end(), { 200, 100, 212 });
    pieces.resize ((size_t) (renderLength / 512 + 4), 512);
    const auto expected = renderInPieces (reference.processor, input, renderLength, pieces, [&] (KrumbAudioProcessor& p, juce::int64 start)
    {
        if (start == 512 * 20 + 200)
            setInProcess (p, { { "twist", 0.15f } });
        if (start == 512 * 20 + 300)
            setInProcess (p, { { "gain", -12.0f }, { "twist", 0.4f } });
    });
    expectSame (clap, expected, "events at 200 and 300");

    // The same events at sample 0 of the next block are not the same sound: the offset matters.
    auto late = preparedClap (2, 512);
    const auto atBlockStart = renderThroughClap (*late, input, renderLength, 512, [&] (ClapPluginInstance& p, juce::int64 start)
    {
        if (start == 512 * 21)
        {
            p.addEventForNextBlock ({ 0, gain, -12.0 });
            p.addEventForNextBlock ({ 0, twist, 0.4 });
        }
    });
    std::string first;
    EXPECT_GT (countDifferingSamples (atBlockStart, clap, first), 0);
}

// Events of another space, of a type to come, notes and MIDI: the plug-in goes on as without them.
TEST (ClapAudio, EventsOfOtherKindsAreIgnored)
{
    const auto input = makeTestSignal (2, inputLength, sampleRate);
    auto plain = preparedClap (2, 512);
    ASSERT_NE (plain, nullptr);
    const auto expected = renderThroughClap (*plain, input, renderLength, 512);

    auto plugin = preparedClap (2, 512);
    const int twist = parameterIndex ("twist");
    const auto withForeign = renderThroughClap (*plugin, input, renderLength, 512, [&] (ClapPluginInstance& p, juce::int64 start)
    {
        if (start % 4096 != 0)
            return;
        p.addEventForNextBlock ({ 10, twist, 0.0, CLAP_EVENT_PARAM_VALUE, 77 });    // another event space
        p.addEventForNextBlock ({ 20, twist, 0.0, 999 });                          // a type CLAP 1.1 lacks
        p.addEventForNextBlock ({ 30, twist, 0.0, CLAP_EVENT_NOTE_ON });
        p.addEventForNextBlock ({ 40, twist, 0.0, CLAP_EVENT_MIDI });
    });
    expectSame (withForeign, expected, "foreign events");
}

// Modulation changes what the engine hears (the value plus the amount, as the processor with
// the parameter at that value sounds) and never the value, the state or what the host hears
// back; an amount of 0 ends it.
TEST (ClapAudio, ModulationChangesTheSoundAndLeavesValueAndStateAlone)
{
    const auto input = makeTestSignal (2, inputLength, sampleRate);
    const int twist = parameterIndex ("twist"), mix = parameterIndex ("mix");
    constexpr juce::int64 from = 512 * 10, until = 512 * 50;

    auto plugin = preparedClap (2, 512);
    ASSERT_NE (plugin, nullptr);
    juce::MemoryBlock stateBefore, stateDuring;
    double twistDuring = 0.0, mixDuring = 0.0;
    const auto modulated = renderThroughClap (*plugin, input, renderLength, 512, [&] (ClapPluginInstance& p, juce::int64 start)
    {
        if (start == from)
        {
            p.saveState (stateBefore);
            p.addEventForNextBlock ({ 0, twist, -0.75, CLAP_EVENT_PARAM_MOD });
            p.addEventForNextBlock ({ 0, mix, -0.5, CLAP_EVENT_PARAM_MOD });
        }
        if (start == until)
        {
            twistDuring = p.getPluginValue (twist);
            mixDuring = p.getPluginValue (mix);
            p.saveState (stateDuring);
            p.addEventForNextBlock ({ 0, twist, 0.0, CLAP_EVENT_PARAM_MOD });
            p.addEventForNextBlock ({ 0, mix, 0.0, CLAP_EVENT_PARAM_MOD });
        }
    });

    EXPECT_EQ (twistDuring, 1.0);
    EXPECT_EQ (mixDuring, 1.0);
    EXPECT_EQ (stateDuring, stateBefore);
    EXPECT_TRUE (plugin->takeReports().empty());
    EXPECT_NEAR (HostParameters::find (*plugin, "twist")->getValue(), 1.0f, 1e-7f);

    // Twist 1 - 0.75 and mix 1 - 0.5, heard from `from` until `until`.
    InProcess reference (2, 512);
    const auto expected = renderInPieces (reference.processor, input, renderLength, { 512 }, [&] (KrumbAudioProcessor& p, juce::int64 start)
    {
        if (start == from)
            setInProcess (p, { { "twist", 0.25f }, { "mix", 0.5f } });
        if (start == until)
            setInProcess (p, { { "twist", 1.0f }, { "mix", 1.0f } });
    });
    expectSame (modulated, expected, "modulated");

    auto plain = preparedClap (2, 512);
    const auto unmodulated = renderThroughClap (*plain, input, renderLength, 512);
    std::string first;
    EXPECT_GT (countDifferingSamples (modulated, unmodulated, first), 1000);
}

// Deactivated and activated again, the plug-in starts from silence: the same samples as a fresh
// instance, nothing of the earlier recording, and no modulation left over.
TEST (ClapAudio, ReactivationStartsFromSilence)
{
    const auto input = makeTestSignal (2, inputLength, sampleRate);
    auto plugin = preparedClap (2, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->addEventForNextBlock ({ 0, parameterIndex ("growl"), 0.3, CLAP_EVENT_PARAM_MOD });
    renderThroughClap (*plugin, input, renderLength, 512);

    plugin->releaseResources();
    ASSERT_TRUE (BlockRenderer::prepare (*plugin, 2, sampleRate, 512));
    const auto again = renderThroughClap (*plugin, input, renderLength, 512);

    auto fresh = preparedClap (2, 512);
    const auto first = renderThroughClap (*fresh, input, renderLength, 512);
    expectSame (again, first, "after re-activation");
}
