#include "client/ClientInstance.h"
#include "support/AudioBuffers.h"
#include "support/PostedCalls.h"

#include <gtest/gtest.h>

#include <vector>

using namespace AudioBuffers;

namespace
{
    // A block through the client as a host hands it over: separate input and output buffers
    // when outOfPlace, else the same ones.
    void processThroughClient (ClientInstance& client, juce::AudioBuffer<float>& buffer, bool outOfPlace)
    {
        const int channels = buffer.getNumChannels();
        juce::AudioBuffer<float> output (channels, buffer.getNumSamples());
        output.clear();
        std::vector<float*> outputs;
        for (int c = 0; c < channels; ++c)
            outputs.push_back (outOfPlace ? output.getWritePointer (c) : buffer.getWritePointer (c));

        client.process (buffer.getArrayOfReadPointers(), outputs.data(), channels, buffer.getNumSamples());
        if (outOfPlace)
            buffer.makeCopyOf (output);
    }

    void setOnProcessor (KrumbAudioProcessor& processor, int index, float realValue)
    {
        auto* parameter = processor.apvts.getParameter (Parameters::table[(size_t) index].id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
    }

    struct Reported
    {
        std::vector<int> began, ended;
        std::vector<std::pair<int, float>> values;
    };

    ClientInstance::EditorChanges recordInto (Reported& reported)
    {
        return { [&] (int i) { reported.began.push_back (i); },
                 [&] (int i) { reported.ended.push_back (i); },
                 [&] (int i, float v) { reported.values.emplace_back (i, v); } };
    }
}

// The client sounds as the processor does when a VST3 host drives it with the same values and
// blocks: in place and out of place, mono and stereo, with values changed between blocks and a
// block four times the announced maximum.
TEST (ClientInstance, SoundsAsTheProcessorWithTheSameValuesAndBlocks)
{
    for (const int channels : { 1, 2 })
        for (const bool outOfPlace : { false, true })
        {
            ClientInstance client;
            KrumbAudioProcessor reference;
            client.activate (44100.0, 256);
            reference.prepareToPlay (44100.0, 256);

            const int blockLengths[] { 256, 17, 1024, 256, 1, 200 };
            for (int block = 0; block < 30; ++block)
            {
                if (block % 4 == 1)
                {
                    const float twist = 0.1f + 0.03f * (float) block, gain = -9.0f + 0.5f * (float) block;
                    client.setValueFromHost (Parameters::twist, twist);
                    client.setValueFromHost (Parameters::gain, gain);
                    setOnProcessor (reference, Parameters::twist, twist);
                    setOnProcessor (reference, Parameters::gain, gain);
                }

                const int length = blockLengths[block % 6];
                auto a = noise (channels, length, block), b = a;
                processThroughClient (client, a, outOfPlace);
                process (reference, b);
                ASSERT_TRUE (sameSamples (a, b)) << channels << " channels, out of place " << outOfPlace << ", block " << block;
            }
        }
}

// Every activation starts from silence as the first did: after a second of sound, activating
// again at the same settings (where a prepare alone plays on) sounds as a fresh instance.
TEST (ClientInstance, EveryActivationStartsFromSilence)
{
    ClientInstance played, fresh;
    played.activate (48000.0, 512);
    for (int block = 0; block < 100; ++block)
    {
        auto buffer = noise (2, 512, block);
        processThroughClient (played, buffer, false);
    }

    played.setValueFromHost (Parameters::repeat, 0.9f);
    fresh.setValueFromHost (Parameters::repeat, 0.9f);
    played.activate (48000.0, 512);
    fresh.activate (48000.0, 512);

    for (int block = 0; block < 40; ++block)
    {
        auto a = noise (2, 512, 500 + block), b = a;
        processThroughClient (played, a, false);
        processThroughClient (fresh, b, false);
        ASSERT_TRUE (sameSamples (a, b)) << block;
    }
}

// A new block length announced while active prepares as JUCE's VST3 client does: a smaller one
// plays on, a larger one starts afresh.
TEST (ClientInstance, AnnouncedSettingsPrepareAsTheVst3ClientDoes)
{
    for (const int newLength : { 128, 4096 })
    {
        ClientInstance client;
        KrumbAudioProcessor reference;
        client.activate (48000.0, 512);
        reference.prepareToPlay (48000.0, 512);
        for (int block = 0; block < 20; ++block)
        {
            auto a = noise (2, 512, block), b = a;
            processThroughClient (client, a, false);
            process (reference, b);
        }

        client.changeSettings (48000.0, newLength);
        reference.prepareToPlay (48000.0, newLength);
        for (int block = 0; block < 10; ++block)
        {
            auto a = noise (2, newLength, 50 + block), b = a;
            processThroughClient (client, a, false);
            process (reference, b);
            ASSERT_TRUE (sameSamples (a, b)) << newLength << " block " << block;
        }
    }
}

// A host's value is held to the range and step as the framework holds a VST3 host's, is read
// back at once, reaches the parameter and the state when published, and is never reported
// back to the host as the editor's.
TEST (ClientInstance, HostValuesAreHeldReadBackPublishedAndNotEchoed)
{
    ClientInstance client;
    Reported reported;
    client.setEditorChanges (recordInto (reported));

    struct Case { int index; float set, expected; };
    const Case cases[] { { Parameters::gain, -3.14f, -3.1f }, { Parameters::gain, -30.0f, -24.0f },
                         { Parameters::twist, 0.123456f, 0.1235f }, { Parameters::bypass, 0.7f, 1.0f },
                         { Parameters::mix, 2.0f, 1.0f } };

    for (const auto& c : cases)
    {
        client.setValueFromHost (c.index, c.set);
        EXPECT_NEAR (client.getValue (c.index), c.expected, 1e-6f) << c.index << " " << c.set;
        client.publishHostValues();
        EXPECT_NEAR (client.getProcessor().apvts.getRawParameterValue (Parameters::table[(size_t) c.index].id)->load(),
                     c.expected, 1e-6f) << c.index << " " << c.set;
    }
    runPostedCalls();

    client.setValueFromHost (Parameters::growl, 0.8f);
    const auto chunk = client.getState();
    KrumbAudioProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_NEAR (restored.apvts.getRawParameterValue ("growl")->load(), 0.8f, 1e-6f);
    EXPECT_NEAR (restored.apvts.getRawParameterValue ("gain")->load(), -24.0f, 1e-6f);

    EXPECT_TRUE (reported.values.empty());
    EXPECT_TRUE (reported.began.empty());
}

// What the user does in the editor reaches the host with its gesture; a value the editor sets
// replaces a host value not yet published.
TEST (ClientInstance, EditorChangesReachTheHostAndWinOverPendingHostValues)
{
    ClientInstance client;
    Reported reported;
    client.setEditorChanges (recordInto (reported));

    client.setValueFromHost (Parameters::air, 0.9f);
    auto* air = client.getProcessor().apvts.getParameter ("air");
    air->beginChangeGesture();
    air->setValueNotifyingHost (0.4f);
    air->endChangeGesture();

    ASSERT_EQ (reported.values.size(), 1u);
    EXPECT_EQ (reported.values[0].first, (int) Parameters::air);
    EXPECT_FLOAT_EQ (reported.values[0].second, 0.4f);
    EXPECT_EQ (reported.began, std::vector<int> { Parameters::air });
    EXPECT_EQ (reported.ended, std::vector<int> { Parameters::air });

    EXPECT_FLOAT_EQ (client.getValue (Parameters::air), 0.4f);
    client.publishHostValues();
    EXPECT_FLOAT_EQ (client.getValue (Parameters::air), 0.4f);
}

// The state is the VST3's chunk byte for byte; a refused chunk leaves the instance as it was and
// working; a restore is the host's own doing and is not reported back.
TEST (ClientInstance, StateIsTheProcessorsChunkAndRefusedChunksChangeNothing)
{
    ClientInstance client;
    Reported reported;
    client.setEditorChanges (recordInto (reported));
    client.setValueFromHost (Parameters::pitch, 0.6f);
    client.publishHostValues();

    KrumbAudioProcessor reference;
    setOnProcessor (reference, Parameters::pitch, 0.6f);
    juce::MemoryBlock expected;
    reference.getStateInformation (expected);
    const auto chunk = client.getState();
    EXPECT_EQ (chunk, expected);

    const juce::String notKrumb ("<?xml version=\"1.0\"?><Other/>");
    juce::MemoryBlock otherPlugin;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (notKrumb), otherPlugin);
    const char eightBytes[8] { 'V', 'C', '2', '!', 1, 0, 0, 0 };
    for (const auto& garbage : { otherPlugin, juce::MemoryBlock (eightBytes, 8), juce::MemoryBlock() })
    {
        EXPECT_FALSE (client.setState (garbage.getData(), garbage.getSize()));
        EXPECT_EQ (client.getState(), chunk);
    }

    ClientInstance other;
    other.setEditorChanges (recordInto (reported));
    EXPECT_TRUE (other.setState (chunk.getData(), chunk.getSize()));
    EXPECT_FLOAT_EQ (other.getValue (Parameters::pitch), 0.6f);
    EXPECT_EQ (other.getState(), chunk);
    runPostedCalls();
    EXPECT_TRUE (reported.values.empty());

    other.activate (48000.0, 64);
    auto buffer = noise (2, 64);
    processThroughClient (other, buffer, false);
}

// The texts a VST3 host shows and reads, for the host's own fields.
TEST (ClientInstance, TextsAreTheVst3s)
{
    ClientInstance client;
    EXPECT_EQ (client.valueToText (Parameters::twist, 0.5f), "0.5000");
    EXPECT_EQ (client.valueToText (Parameters::gain, -6.0f), "-6.0");
    EXPECT_EQ (client.valueToText (Parameters::bypass, 1.0f), "On");
    EXPECT_EQ (client.valueToText (Parameters::bypass, 0.0f), "Off");

    EXPECT_FLOAT_EQ (*client.textToValue (Parameters::gain, "-30"), -24.0f);
    EXPECT_NEAR (*client.textToValue (Parameters::twist, " 0.25 "), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ (*client.textToValue (Parameters::bypass, "On"), 1.0f);
    EXPECT_FALSE (client.textToValue (Parameters::twist, "loud").has_value());
    EXPECT_FALSE (client.textToValue (Parameters::gain, "").has_value());
}
