#include "host/ClapTestSupport.h"
#include "host/HostParameters.h"

#include <gtest/gtest.h>

namespace
{
    const ParameterValues moved { { "twist", 0.81f }, { "repeat", 0.2f }, { "pitch", 0.9f }, { "reverse", 0.1f },
                                  { "growl", 0.7f }, { "air", 0.6f }, { "mix", 0.4f }, { "gain", -7.5f }, { "bypass", 1.0f } };

    void expectValues (ClapPluginInstance& plugin, const ParameterValues& values)
    {
        for (const auto& [id, value] : values)
            EXPECT_NEAR (plugin.getPluginValue (parameterIndex (id.toRawUTF8())), value, 1e-5) << id;
    }
}

// The chunk goes out and comes back through streams that move a few bytes at a time; it is the
// chunk the processor itself writes for the same values (the VST3's), and after the load the
// host is told to read the values again, and finds them.
TEST (ClapState, TheChunkMovesInPiecesOfAFewBytesIntoAFreshInstance)
{
    auto source = loadBuiltClap();
    ASSERT_NE (source, nullptr);
    setOnHost (*source, moved);
    source->setStatePieceSize (3);
    juce::MemoryBlock chunk;
    ASSERT_TRUE (source->saveState (chunk));

    KrumbAudioProcessor processor;
    setInProcess (processor, moved);
    juce::MemoryBlock processorChunk;
    processor.getStateInformation (processorChunk);
    EXPECT_EQ (chunk, processorChunk);

    for (const int piece : { 1, 5, 4096 })
    {
        auto target = loadBuiltClap();
        ASSERT_NE (target, nullptr);
        target->setStatePieceSize (piece);
        ASSERT_TRUE (target->loadState (chunk.getData(), chunk.getSize())) << piece;
        expectValues (*target, moved);
        EXPECT_EQ (target->getHost().getCounts().valueRescans, 1) << piece;
        EXPECT_NEAR (HostParameters::find (*target, "gain")->getValue(), (-7.5f + 24.0f) / 36.0f, 1e-6f) << piece;
    }
}

// Garbage, an empty stream, a cut chunk or a stream that fails part way are refused: the values,
// the state and the sound stay as they were, and the host is told nothing.
TEST (ClapState, WhatIsNoChunkIsRefusedAndTheInstanceGoesOnUnchanged)
{
    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    setOnHost (*plugin, moved);
    juce::MemoryBlock before;
    ASSERT_TRUE (plugin->saveState (before));

    const juce::String garbage ("not a state at all, just text that goes on for a while");
    const juce::MemoryBlock cut (before.getData(), before.getSize() / 2);
    struct Case { const char* name; const void* data; size_t size; };
    const Case cases[] {
        { "garbage", garbage.toRawUTF8(), garbage.getNumBytesAsUTF8() },
        { "empty", "", 0 },
        { "cut in half", cut.getData(), cut.getSize() },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (plugin->loadState (c.data, c.size)) << c.name;
        juce::MemoryBlock after;
        ASSERT_TRUE (plugin->saveState (after)) << c.name;
        EXPECT_EQ (after, before) << c.name;
        expectValues (*plugin, moved);
    }

    // A stream that gives some bytes and then fails.
    struct Failing { const juce::MemoryBlock& chunk; bool gave = false; } failing { before };
    const clap_istream_t stream { &failing, [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
                                  {
                                      auto& f = *static_cast<Failing*> (s->ctx);
                                      if (std::exchange (f.gave, true))
                                          return -1;
                                      const auto n = std::min<uint64_t> (size, 10);
                                      std::memcpy (buffer, f.chunk.getData(), (size_t) n);
                                      return (int64_t) n;
                                  } };
    EXPECT_FALSE (plugin->extension<clap_plugin_state_t> (CLAP_EXT_STATE)->load (plugin->getPlugin(), &stream));
    EXPECT_EQ (plugin->getHost().getCounts().valueRescans, 0);

    // And it still sounds as a fresh instance with those values does.
    auto fresh = loadBuiltClap();
    ASSERT_NE (fresh, nullptr);
    setOnHost (*fresh, moved);
    const auto input = makeTestSignal (2, 24000, 48000.0);
    juce::AudioBuffer<float> outputs[2];
    int i = 0;
    for (auto* instance : { plugin.get(), fresh.get() })
    {
        ASSERT_TRUE (BlockRenderer::prepare (*instance, 2, 48000.0, 512));
        outputs[i++] = renderThroughClap (*instance, input, 24000, 512);
    }
    std::string first;
    EXPECT_EQ (countDifferingSamples (outputs[0], outputs[1], first), 0) << first;
}

// A stream that takes no bytes fails the save.
TEST (ClapState, SavingThroughAStreamThatRefusesFails)
{
    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    const clap_ostream_t refusing { nullptr, [] (const clap_ostream_t*, const void*, uint64_t) -> int64_t { return -1; } };
    EXPECT_FALSE (plugin->extension<clap_plugin_state_t> (CLAP_EXT_STATE)->save (plugin->getPlugin(), &refusing));
}
