#include "presets/PresetTestSupport.h"
#include "processor/KrumbProcessorProbe.h"
#include "support/ParameterContract.h"
#include "support/PostedCalls.h"

#include <memory>

namespace
{
    uint32_t storedLength (const juce::MemoryBlock& chunk)
    {
        const auto* bytes = static_cast<const uint8_t*> (chunk.getData());
        return (uint32_t) bytes[4] | (uint32_t) bytes[5] << 8 | (uint32_t) bytes[6] << 16 | (uint32_t) bytes[7] << 24;
    }

    juce::MemoryBlock withByte (juce::MemoryBlock chunk, size_t index, uint8_t value)
    {
        chunk[index] = (char) value;
        return chunk;
    }

    juce::MemoryBlock firstBytes (const juce::MemoryBlock& chunk, size_t count)
    {
        return { chunk.getData(), count };
    }

    constexpr SoundValues someValues { 0.1234f, 0.9f, 0.0f, 1.0f, 0.4321f, 0.05f, 0.5f, -7.5f };
}

TEST_F (PresetTest, FreshInstanceChunkIsMagicLengthSingleLineXmlAndZero)
{
    const auto chunk = chunkOf (processor);
    const auto* bytes = static_cast<const uint8_t*> (chunk.getData());
    const auto size = chunk.getSize();
    ASSERT_GT (size, 9u);

    EXPECT_EQ (std::vector<uint8_t> (bytes, bytes + 4), (std::vector<uint8_t> { 0x56, 0x43, 0x32, 0x21 }));
    EXPECT_EQ (storedLength (chunk), size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    const std::string text (reinterpret_cast<const char*> (bytes) + 8, size - 9);
    EXPECT_EQ (text.find_first_of (std::string ("\r\n\0", 3)), std::string::npos) << text;
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <KrumbState ", 0), 0u) << text;
    EXPECT_EQ (text.substr (text.size() - 13), "</KrumbState>");

    const auto root = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "KrumbState");
    ASSERT_EQ (root->getNumAttributes(), 3);
    EXPECT_EQ (root->getAttributeName (0), "presetName");
    EXPECT_EQ (root->getAttributeValue (0), "Init");
    EXPECT_EQ (root->getAttributeName (1), "presetIsFactory");
    EXPECT_EQ (root->getAttributeValue (1), "1");
    EXPECT_EQ (root->getAttributeName (2), "uiScale");
    EXPECT_EQ (root->getAttributeValue (2).getDoubleValue(), 1.0);

    std::map<juce::String, double> written;
    for (const auto* child : root->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        written[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value", -100.0);
    }
    ASSERT_EQ (written.size(), ParameterContract::rows.size());
    for (const auto& parameter : ParameterContract::rows)
        EXPECT_NEAR (written[parameter.id], parameter.defaultValue, 1.0e-6) << parameter.id;

    // The extra values go onto the written copy only.
    EXPECT_FALSE (processor.apvts.state.hasProperty ("presetName"));
    EXPECT_FALSE (processor.apvts.state.hasProperty ("uiScale"));
}

TEST_F (PresetTest, ChunkRestoresParametersNameFlagAndScaleIntoAFreshInstance)
{
    setSoundValues (processor, someValues);
    setRealValue (processor, "bypass", 1.0f);
    KrumbProcessorProbe::setCurrentPreset (processor, juce::String::fromUTF8 ("Grüße ∆ Loop"), false);
    processor.uiScale = 0.85f;

    KrumbAudioProcessor restored;
    restoreChunk (restored, chunkOf (processor));

    expectSoundValues (soundValuesOf (restored), someValues, "restored");
    EXPECT_EQ (realValue (restored, "bypass"), 1.0f);
    EXPECT_EQ (restored.getCurrentPreset().name, juce::String::fromUTF8 ("Grüße ∆ Loop"));
    EXPECT_FALSE (restored.getCurrentPreset().isFactory);
    EXPECT_FLOAT_EQ (restored.uiScale.load(), 0.85f);
    EXPECT_EQ (restored.apvts.state["presetName"].toString(), juce::String::fromUTF8 ("Grüße ∆ Loop"));
}

TEST_F (PresetTest, UnusableChunksChangeNothingAndPostNothing)
{
    // A baseline apart from the current values: a posted rebuild would move it onto them.
    setSoundValues (processor, someValues);
    processor.captureBaseline();
    setSoundValues (processor, { 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, -9.0f });
    setRealValue (processor, "bypass", 1.0f);
    KrumbProcessorProbe::setCurrentPreset (processor, "Keep Me", false);
    processor.uiScale = 0.9f;
    const auto before = ProcessorSnapshot::of (processor);

    KrumbAudioProcessor freshInstance;
    const auto usable = chunkOf (freshInstance);
    const auto half = usable.getSize() / 2;

    const std::vector<std::pair<std::string, juce::MemoryBlock>> unusable {
        { "empty", {} },
        { "eight bytes", firstBytes (usable, 8) },
        { "no magic number", withByte (usable, 0, 0x57) },
        { "zero length", withByte (withByte (withByte (withByte (usable, 4, 0), 5, 0), 6, 0), 7, 0) },
        { "top bit in length", withByte (usable, 7, 0x80) },
        { "length beyond the block", firstBytes (usable, half) },
        { "not XML", chunkFromText ("this is no markup at all") },
        { "another plug-in's root", chunkFromText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OtherState presetName=\"Other\""
                                                   " uiScale=\"0.7\"><PARAM id=\"twist\" value=\"0.0\"/></OtherState>") },
    };

    for (const auto& [what, chunk] : unusable)
    {
        restoreChunk (processor, chunk);
        runPostedCalls();
        before.expectUnchangedIn (processor, what);
    }

    // The same harness does see a usable chunk.
    restoreChunk (processor, usable);
    EXPECT_EQ (processor.getCurrentPreset().name, "Init");
    EXPECT_EQ (processor.uiScale.load(), 1.0f);
}

TEST_F (PresetTest, ExtraValuesFallBackAndScaleIsClamped)
{
    struct Case
    {
        const char* root;
        const char* attributes;
        const char* name;
        bool isFactory;
        float scale;
    };

    const Case cases[] {
        { "KrumbState", "presetName=\"Machine Jam\" presetIsFactory=\"1\" uiScale=\"0.75\"", "Machine Jam", true, 0.75f },
        { "KrumbState", "", "Init", true, 1.0f },
        { "KrumbState", "presetName=\"\" presetIsFactory=\"0\"", "Init", false, 1.0f },
        { "KrumbState", "presetName=\"Big\" uiScale=\"2.5\"", "Big", true, 1.3f },
        { "KrumbState", "presetName=\"Small\" uiScale=\"0.1\"", "Small", true, 0.6f },
        { "KrumbState", "presetName=\"Edge\" uiScale=\"1.3\"", "Edge", true, 1.3f },
        // Text that is not a number reads as 0, which the clamp lifts to the smallest scale.
        { "KrumbState", "presetName=\"Words\" uiScale=\"huge\"", "Words", true, 0.6f },
        { "KrumbState", "presetName=\"NaN\" uiScale=\"nan\"", "NaN", true, 0.6f },
        { "KRUMBSTATE", "presetName=\"Shouting\" presetIsFactory=\"0\"", "Shouting", false, 1.0f },
    };

    for (const auto& c : cases)
    {
        KrumbAudioProcessor target;
        KrumbProcessorProbe::setCurrentPreset (target, "Before", ! c.isFactory);
        target.uiScale = 0.9f;

        const auto text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <") + c.root + " " + c.attributes
                        + "><PARAM id=\"twist\" value=\"0.25\"/></" + c.root + ">";
        restoreChunk (target, chunkFromText (text));

        EXPECT_EQ (target.getCurrentPreset().name, c.name) << text;
        EXPECT_EQ (target.getCurrentPreset().isFactory, c.isFactory) << text;
        EXPECT_EQ (target.uiScale.load(), c.scale) << text;
        EXPECT_NEAR (realValue (target, "twist"), 0.25f, valueTolerance) << text;
    }

    runPostedCalls();
}

TEST_F (PresetTest, RestoreRebuildsTheBaselineOnceThePostedCallRuns)
{
    processor.installFactoryPresets();
    constexpr SoundValues machineJam { 0.7f, 1.0f, 0.0f, 0.1f, 0.4f, 0.2f, 1.0f, 0.0f };
    constexpr SoundValues restoredValues { 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, -3.3f };

    struct Case
    {
        const char* presetName;
        SoundValues baseline;
    };

    // A named factory preset gives its file's values; a name without a file gives the restored values.
    for (const auto& c : { Case { "Machine Jam", machineJam }, Case { "Gone Missing", restoredValues } })
    {
        KrumbAudioProcessor source;
        setSoundValues (source, restoredValues);
        KrumbProcessorProbe::setPresetName (source, c.presetName);

        KrumbAudioProcessor target;
        restoreChunk (target, chunkOf (source));
        expectSoundValues (baselineOf (target), defaultSoundValues, std::string ("before the posted call: ") + c.presetName);

        runPostedCalls();
        expectSoundValues (baselineOf (target), c.baseline, c.presetName);
        EXPECT_EQ (target.matchesBaseline(), c.baseline == restoredValues) << c.presetName;
        expectSoundValues (soundValuesOf (target), restoredValues, std::string ("parameters: ") + c.presetName);
    }
}

TEST_F (PresetTest, ProcessorDeletedBeforeThePostedCallRunsIsHarmless)
{
    setSoundValues (processor, someValues);
    KrumbProcessorProbe::setPresetName (processor, "No Such Preset");
    const auto chunk = chunkOf (processor);

    auto doomed = std::make_unique<KrumbAudioProcessor>();
    KrumbAudioProcessor survivor;
    restoreChunk (*doomed, chunk);
    restoreChunk (survivor, chunk);
    doomed.reset();

    runPostedCalls();

    // The survivor's call was posted after the doomed one's, so both have run.
    expectSoundValues (baselineOf (survivor), someValues, "survivor");
}
