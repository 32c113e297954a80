#include "host/BundleTestSupport.h"
#include "host/Lv2TestSupport.h"
#include "hosting/Lv2PluginInstance.h"
#include "support/ParameterContract.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <map>
#include <string>

// What is the LV2's own: instantiation with and without the host's block lengths, a block
// length announced through the options interface, and the LV2 state itself (the chunk, its
// version, the earlier LV2's state).
namespace
{
    constexpr double rate = 48000.0;
    const juce::String stateKeys = "https://www.quellbrooklabs.com/plugins/krumb#";

    std::unique_ptr<juce::AudioPluginInstance> loadLv2 (int blockLength = 512, Lv2PluginInstance::Features features = {})
    {
        auto loaded = Lv2PluginInstance::load (builtLv2Bundle(), lv2PluginUri(), rate, blockLength, features);
        EXPECT_NE (loaded.instance, nullptr) << loaded.error;
        return std::move (loaded.instance);
    }

    juce::AudioBuffer<float> run (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& signal, int blockLength)
    {
        auto audio = signal;
        juce::MidiBuffer midi;
        for (int start = 0; start < audio.getNumSamples(); start += blockLength)
        {
            juce::AudioBuffer<float> piece (audio.getArrayOfWritePointers(), 2, start, juce::jmin (blockLength, audio.getNumSamples() - start));
            processor.processBlock (piece, midi);
        }
        return audio;
    }

    bool same (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        return largestDifference (a, b) == 0.0f && b.getRMSLevel (0, 0, b.getNumSamples()) > 0.001f;
    }

    // The LV2 state as the plug-in stores it, property by property, through its state interface.
    struct Property
    {
        std::string type;
        juce::MemoryBlock value;
    };

    class StoredState
    {
    public:
        explicit StoredState (juce::AudioPluginInstance& plugin) : handle (Lv2PluginInstance::handleOf (plugin)) {}

        const LV2_State_Interface* interface() const
        {
            auto* descriptor = static_cast<const LV2_Descriptor*> (handle.descriptor);
            return static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
        }

        LV2_URID map (const juce::String& uri) const
        {
            auto* uridMap = static_cast<const LV2_URID_Map*> (handle.uridMap);
            return uridMap->map (uridMap->handle, uri.toRawUTF8());
        }

        std::map<std::string, Property> save()
        {
            stored.clear();
            const auto status = interface()->save (handle.handle, store, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
            EXPECT_EQ (status, LV2_STATE_SUCCESS);
            std::map<std::string, Property> byUri;
            for (const auto& [key, property] : stored)
                byUri[uriOf (key)] = { uriOf (property.first), property.second };
            return byUri;
        }

        LV2_State_Status restore (const std::map<juce::String, std::pair<juce::String, juce::MemoryBlock>>& properties)
        {
            toRetrieve.clear();
            for (const auto& [key, property] : properties)
                toRetrieve[map (key)] = { map (property.first), property.second };
            return interface()->restore (handle.handle, retrieve, this, 0, nullptr);
        }

    private:
        std::string uriOf (LV2_URID urid) const
        {
            for (const auto* uri : { LV2_ATOM__Int, LV2_ATOM__Chunk, LV2_ATOM__String })
                if (map (uri) == urid)
                    return uri;
            for (const auto* key : { "chunk", "stateVersion" })
                if (map (stateKeys + key) == urid)
                    return (stateKeys + key).toStdString();
            return "urid " + std::to_string (urid);
        }

        static LV2_State_Status store (LV2_State_Handle self, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t)
        {
            static_cast<StoredState*> (self)->stored[key] = { type, juce::MemoryBlock (value, size) };
            return LV2_STATE_SUCCESS;
        }

        static const void* retrieve (LV2_State_Handle self, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
        {
            auto& properties = static_cast<StoredState*> (self)->toRetrieve;
            const auto found = properties.find (key);
            if (found == properties.end())
                return nullptr;
            *size = found->second.second.getSize();
            *type = found->second.first;
            *flags = LV2_STATE_IS_POD;
            return found->second.second.getData();
        }

        const Lv2PluginInstance::Handle handle;
        std::map<LV2_URID, std::pair<LV2_URID, juce::MemoryBlock>> stored, toRetrieve;
    };

    juce::MemoryBlock int32Block (int32_t value) { return { &value, sizeof (value) }; }

    // The VST3 component's own state inside JUCE's host chunk (its "IComponent" element).
    juce::MemoryBlock vst3ComponentState (juce::AudioPluginInstance& vst3)
    {
        juce::MemoryBlock hostChunk, componentState;
        vst3.getStateInformation (hostChunk);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostChunk.getData(), (int) hostChunk.getSize());
        EXPECT_NE (xml, nullptr);
        if (auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr)
            componentState.fromBase64Encoding (component->getAllSubText());
        return componentState;
    }

    const ParameterValues chosen { { "twist", 0.8f }, { "repeat", 0.7f }, { "pitch", 0.6f }, { "reverse", 0.5f }, { "gain", -4.5f } };
}

// The host's block lengths are used when given, and no feature is needed (Debian 11's lv2file
// offers none): every host hears the processor's sound, whatever length the blocks have.
TEST (Lv2Plugin, InstantiatesAndSoundsTheSameWithOrWithoutTheHostsBlockLengths)
{
    struct Case { const char* name; Lv2PluginInstance::Features features; };
    const Case cases[] {
        { "no feature at all", { false, false, false, false } },
        { "no options", { false, false, false } },
        { "the usual length only", { false, true, false } },
        { "the largest length, bounded", { true, false, true } },
        { "both lengths, bounded", { true, true, true } },
    };

    const auto signal = makeTestSignal (2, 24000, rate);
    KrumbAudioProcessor reference;
    setInProcess (reference, chosen);
    ASSERT_TRUE (BlockRenderer::prepare (reference, 2, rate, 256));
    const auto expected = run (reference, signal, 700);

    for (const auto& c : cases)
    {
        auto plugin = loadLv2 (256, c.features);
        ASSERT_NE (plugin, nullptr) << c.name;
        setOnHost (*plugin, chosen);
        ASSERT_TRUE (BlockRenderer::prepare (*plugin, 2, rate, 256));
        EXPECT_TRUE (same (run (*plugin, signal, 700), expected)) << c.name;
    }
}

// A block length announced while active prepares the processor as JUCE's VST3 client does for
// the same change: a shorter one plays on, a longer one starts afresh.
TEST (Lv2Plugin, ABlockLengthAnnouncedWhileActivePreparesAsTheVst3Does)
{
    const auto signal = makeTestSignal (2, 24000, rate);
    for (const int newLength : { 128, 2048 })
    {
        auto plugin = loadLv2 (512);
        ASSERT_NE (plugin, nullptr);
        KrumbAudioProcessor reference;
        ASSERT_TRUE (BlockRenderer::prepare (*plugin, 2, rate, 512));
        ASSERT_TRUE (BlockRenderer::prepare (reference, 2, rate, 512));
        run (*plugin, signal, 512);
        run (reference, signal, 512);

        ASSERT_TRUE (Lv2PluginInstance::announceBlockLength (*plugin, newLength));
        reference.prepareToPlay (rate, newLength);
        EXPECT_TRUE (same (run (*plugin, signal, newLength), run (reference, signal, newLength))) << newLength;
    }
}

// The LV2 state holds the chunk exactly as the VST3 writes it, beside the version of the LV2
// state's layout, and reads back into a fresh instance.
TEST (Lv2State, HoldsTheVst3sChunkByteForByteAndItsVersion)
{
    auto lv2 = loadLv2();
    auto vst3 = loadBuiltBundle();
    ASSERT_NE (lv2, nullptr);
    ASSERT_NE (vst3, nullptr);
    setOnHost (*lv2, chosen);
    setOnHost (*vst3, chosen);
    // Both take the host's values at their next block.
    for (auto* plugin : { lv2.get(), vst3.get() })
    {
        ASSERT_TRUE (BlockRenderer::prepare (*plugin, 2, rate, 512));
        run (*plugin, makeTestSignal (2, 512, rate), 512);
    }

    StoredState state (*lv2);
    const auto properties = state.save();
    ASSERT_EQ (properties.size(), 2u);

    const auto& version = properties.at ((stateKeys + "stateVersion").toStdString());
    EXPECT_EQ (version.type, LV2_ATOM__Int);
    EXPECT_EQ (version.value, int32Block (1));

    const auto& chunk = properties.at ((stateKeys + "chunk").toStdString());
    EXPECT_EQ (chunk.type, LV2_ATOM__Chunk);
    // JUCE's VST3 client appends its own private data after the plug-in's chunk.
    const auto vst3State = vst3ComponentState (*vst3);
    ASSERT_GT (vst3State.getSize(), chunk.value.getSize());
    EXPECT_EQ (chunk.value, juce::MemoryBlock (vst3State.getData(), chunk.value.getSize()));
    EXPECT_EQ (juce::MemoryBlock (vst3State.begin() + vst3State.getSize() - 15, 15).toString(), "JUCEPrivateData");

    auto fresh = loadLv2();
    ASSERT_NE (fresh, nullptr);
    StoredState freshState (*fresh);
    EXPECT_EQ (freshState.restore ({ { stateKeys + "stateVersion", { LV2_ATOM__Int, int32Block (1) } },
                                     { stateKeys + "chunk", { LV2_ATOM__Chunk, chunk.value } } }),
               LV2_STATE_SUCCESS);
    EXPECT_EQ (freshState.save().at ((stateKeys + "chunk").toStdString()).value, chunk.value);
}

// A chunk the plug-in refuses, a layout of a later release, or no chunk at all: the restore
// fails and the instance keeps its state.
TEST (Lv2State, ARefusedChunkOrALaterLayoutChangesNothing)
{
    auto plugin = loadLv2();
    ASSERT_NE (plugin, nullptr);
    setOnHost (*plugin, chosen);
    StoredState state (*plugin);
    const auto before = state.save().at ((stateKeys + "chunk").toStdString()).value;

    juce::MemoryBlock otherPlugin;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OtherPluginState"), otherPlugin);
    struct Case { const char* name; std::map<juce::String, std::pair<juce::String, juce::MemoryBlock>> properties; LV2_State_Status status; };
    const Case cases[] {
        { "another plug-in's chunk", { { stateKeys + "chunk", { LV2_ATOM__Chunk, otherPlugin } } }, LV2_STATE_ERR_UNKNOWN },
        { "eight bytes", { { stateKeys + "chunk", { LV2_ATOM__Chunk, juce::MemoryBlock (before.getData(), 8) } } }, LV2_STATE_ERR_UNKNOWN },
        { "a later layout", { { stateKeys + "stateVersion", { LV2_ATOM__Int, int32Block (2) } }, { stateKeys + "chunk", { LV2_ATOM__Chunk, before } } }, LV2_STATE_ERR_UNKNOWN },
        { "a chunk as text", { { stateKeys + "chunk", { LV2_ATOM__String, before } } }, LV2_STATE_ERR_BAD_TYPE },
        { "nothing", {}, LV2_STATE_ERR_NO_PROPERTY },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (state.restore (c.properties), c.status) << c.name;
        EXPECT_EQ (state.save().at ((stateKeys + "chunk").toStdString()).value, before) << c.name;
    }
}

// A state saved by the earlier LV2 (JUCE 7.0.5's client, in tests/fixtures/lv2-juce-state.lv2:
// twist 0.8, repeat 0.7, pitch 0.6, reverse 0.5, growl 0.4, air 0.1, mix 0.9, gain -4.5 dB,
// preset "Machine Jam", scale 1.2) restores as a host recalls it: the plug-in sounds with its
// values and saves them again, with its preset and scale, in its own layout.
TEST (Lv2State, AStateTheEarlierLv2SavedRestores)
{
    auto plugin = loadLv2();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (Lv2PluginInstance::restoreStateFile (*plugin, juce::File (KRUMB_TEST_FIXTURES).getChildFile ("lv2-juce-state.lv2/state.ttl"),
                                                       "urn:krumb:juce-lv2-state"));

    const ParameterValues saved { { "twist", 0.8f }, { "repeat", 0.7f }, { "pitch", 0.6f }, { "reverse", 0.5f },
                                  { "growl", 0.4f }, { "air", 0.1f }, { "mix", 0.9f }, { "gain", -4.5f } };
    KrumbAudioProcessor reference;
    setInProcess (reference, saved);
    const auto signal = makeTestSignal (2, 24000, rate);
    ASSERT_TRUE (BlockRenderer::prepare (*plugin, 2, rate, 512));
    ASSERT_TRUE (BlockRenderer::prepare (reference, 2, rate, 512));
    EXPECT_TRUE (same (run (*plugin, signal, 512), run (reference, signal, 512)));

    StoredState state (*plugin);
    const auto chunk = state.save().at ((stateKeys + "chunk").toStdString()).value;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Machine Jam");
    EXPECT_EQ (xml->getStringAttribute ("presetIsFactory"), "1");
    EXPECT_NEAR (xml->getDoubleAttribute ("uiScale"), 1.2, 1e-6);
    for (const auto& [id, value] : saved)
        EXPECT_NEAR (xml->getChildByAttribute ("id", id)->getDoubleAttribute ("value"), value, 1e-6) << id;
}
