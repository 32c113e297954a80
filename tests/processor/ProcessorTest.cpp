#include "KrumbProcessorProbe.h"
#include "support/LayoutCases.h"
#include "support/AudioBuffers.h"
#include "support/ParameterValues.h"
#include "support/PostedCalls.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace AudioBuffers;

TEST (Processor, LongHostBlockIsProcessedInPiecesLikeOneWholePiece)
{
    KrumbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (KrumbProcessorProbe::engine (processor).blockCapacity, 256);

    GlitchEngine whole;
    whole.prepare (48000.0, 4000);

    for (int block = 0; block < 4; ++block)
    {
        auto buffer = noise (2, 1000, block);
        auto expected = buffer;
        process (processor, buffer);
        whole.process (expected.getWritePointer (0), expected.getWritePointer (1), 1000);
        ASSERT_TRUE (sameSamples (buffer, expected)) << block;
    }
    EXPECT_EQ (processor.activityLevel.load(), whole.envelope);
}

TEST (Processor, EmptyBlocksChangeNothing)
{
    KrumbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto warm = noise (2, 4800);
    process (processor, warm);
    const float level = processor.activityLevel.load();
    ASSERT_GT (level, 0.0f);

    processor.apvts.getParameter ("twist")->setValueNotifyingHost (0.9f);
    juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 64);
    process (processor, noSamples);
    process (processor, noChannels);

    EXPECT_EQ (KrumbProcessorProbe::engine (processor).twist, 0.5f);
    EXPECT_EQ (processor.activityLevel.load(), level);
}

TEST (Processor, PassesAudioThroughBeforePrepare)
{
    KrumbAudioProcessor processor;
    auto buffer = noise (2, 512);
    const auto input = buffer;
    process (processor, buffer);
    EXPECT_TRUE (sameSamples (buffer, input));
    EXPECT_EQ (processor.activityLevel.load(), 0.0f);
}

TEST (Processor, MonoLayoutGivesTheEngineNoRightChannel)
{
    KrumbAudioProcessor processor;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));
    processor.prepareToPlay (44100.0, 512);

    GlitchEngine reference;
    reference.prepare (44100.0, 512);

    auto buffer = noise (1, 512);
    auto expected = buffer;
    process (processor, buffer);
    reference.process (expected.getWritePointer (0), nullptr, 512);
    EXPECT_TRUE (sameSamples (buffer, expected));
}

TEST (Processor, ParametersReachTheEngineOncePerBlock)
{
    KrumbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto& engine = KrumbProcessorProbe::engine (processor);

    struct Case { const char* id; float normalised; float GlitchEngine::*field; float expected; };
    for (const auto& c : { Case { "twist", 0.25f, &GlitchEngine::twist, 0.25f },
                           Case { "growl", 1.0f, &GlitchEngine::growl, 1.0f },
                           Case { "mix", 0.0f, &GlitchEngine::mix, 0.0f },
                           Case { "gain", 0.0f, &GlitchEngine::gain, -24.0f } })
    {
        processor.apvts.getParameter (c.id)->setValueNotifyingHost (c.normalised);
        auto buffer = noise (2, 32);
        process (processor, buffer);
        EXPECT_FLOAT_EQ (engine.*(c.field), c.expected) << c.id;
    }

    processor.apvts.getParameter ("bypass")->setValueNotifyingHost (1.0f);
    auto buffer = noise (2, 32);
    process (processor, buffer);
    EXPECT_TRUE (engine.bypassed);
}

// The engine keeps its own defaults, as it depends on nothing of the processor; they must be the
// defaults of the parameter table that hosts see, which the processor maps onto it.
TEST (Processor, EngineDefaultsAreTheParameterTablesDefaults)
{
    GlitchEngine engine;
    struct Field { Parameters::Index index; float value; };
    for (const auto& f : { Field { Parameters::twist, engine.twist }, Field { Parameters::repeat, engine.repeat },
                           Field { Parameters::pitch, engine.pitch }, Field { Parameters::reverse, engine.reverse },
                           Field { Parameters::growl, engine.growl }, Field { Parameters::air, engine.air },
                           Field { Parameters::mix, engine.mix }, Field { Parameters::gain, engine.gain },
                           Field { Parameters::bypass, engine.bypassed ? 1.0f : 0.0f } })
        EXPECT_EQ (f.value, Parameters::defaultOf (f.index)) << Parameters::info (f.index).id;
}

TEST (Processor, BypassKeepsProcessingAndFadesToTheDryInput)
{
    KrumbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.apvts.getParameter ("bypass")->setValueNotifyingHost (1.0f);

    for (int block = 0; block < 10; ++block)
    {
        auto buffer = noise (2, 512, block);
        process (processor, buffer);
    }
    EXPECT_GT (processor.activityLevel.load(), 0.0f); // the engine still runs

    auto buffer = noise (2, 512, 99);
    const auto input = buffer;
    process (processor, buffer);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), input.getSample (c, i), 1e-6f);
}

TEST (Processor, LayoutsAcceptedAndRefused)
{
    KrumbAudioProcessor processor;
    expectLayoutsChecked (processor, true);
}

TEST (Processor, HostFacingAnswers)
{
    KrumbAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Krumb");
    EXPECT_EQ (processor.getTailLengthSeconds(), 1.0); // one second of recording to repeat
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("bypass"));
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, AnyBlockSizeIsProcessed)
{
    KrumbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    for (int size : { 1, 7, 64, 65, 8192 })
    {
        auto buffer = noise (2, size, size);
        process (processor, buffer);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < size; ++i)
                ASSERT_LE (std::abs (buffer.getSample (c, i)), 1.5f);
    }
}

// A project reopened with Krumb at mix 0 and -24 dB, or bypassed, must sound that way from its
// first sample, whenever the values arrive before the first block: set or restored before the host
// prepares the plug-in, or between preparing and the first block (JUCE's LV2 client always
// prepares first; VST3 hosts may restore a project or automate after activating). The sound is
// then the input times the gain, and the same, bit for bit, as when the values were set on the
// parameters before prepareToPlay. A host that prepares again (same rate and block size: the
// engine plays on) gets the same. Set after a block, with no prepare in between, the same values
// glide in instead.
TEST (Processor, SettingsMadeBeforeTheFirstBlockApplyFromItsFirstSample)
{
    struct Case
    {
        const char* name;
        std::map<juce::String, float> values;
        float dryGain;     // the output is the input times this...
        float tolerance;   // ...to within this
    };
    // 10^(-24/20) and 10^(6/20); bypassed, the crossfade formula's (x - c) + c rounds within a few ulps.
    const Case cases[] {
        { "mix 0, gain -24 dB", { { "mix", 0.0f }, { "gain", -24.0f } }, 0.0630957344f, 1e-7f },
        { "mix 0, gain +6 dB", { { "mix", 0.0f }, { "gain", 6.0f }, { "twist", 0.9f } }, 1.99526231f, 1e-6f },
        { "bypassed", { { "bypass", 1.0f }, { "gain", -24.0f }, { "twist", 1.0f } }, 1.0f, 4e-7f },
    };

    enum class Way { parameters, chunk, presetFile };
    const auto wayName = [] (Way way) { return way == Way::parameters ? "set" : (way == Way::chunk ? "restored" : "preset loaded"); };

    const auto apply = [] (KrumbAudioProcessor& processor, const Case& c, Way way)
    {
        KrumbAudioProcessor source;
        for (const auto& [id, value] : c.values)
            setRealValue (source, id, value);

        if (way == Way::parameters)
        {
            for (const auto& [id, value] : c.values)
                setRealValue (processor, id, value);
        }
        else if (way == Way::chunk)
        {
            juce::MemoryBlock chunk;
            source.getStateInformation (chunk);
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
        else
        {
            // A preset file holds the state tree's parameters, as a saved preset does.
            juce::TemporaryFile file (".xml");
            ASSERT_TRUE (source.apvts.copyState().createXml()->writeTo (file.getFile()));
            ASSERT_TRUE (processor.loadPresetFile (file.getFile(), false));
        }
    };

    // Two blocks of quiet noise, within the clipper's linear part at +6 dB.
    const auto input = [] (int block)
    {
        auto buffer = noise (2, 256, 9 + block);
        for (int ch = 0; ch < 2; ++ch)
            buffer.applyGain (ch, 0, 256, 0.4f);
        return buffer;
    };

    // When the values are applied; returns both blocks.
    enum class Moment { beforePrepare, afterPrepare, afterFirstBlock, beforePreparingAgain };
    const auto render = [&] (const Case& c, Way way, Moment moment)
    {
        KrumbAudioProcessor processor;
        if (moment == Moment::beforePrepare)
            apply (processor, c, way);
        processor.prepareToPlay (48000.0, 256);
        if (moment == Moment::afterPrepare)
            apply (processor, c, way);

        std::array<juce::AudioBuffer<float>, 2> blocks { input (0), input (1) };
        process (processor, blocks[0]);
        if (moment == Moment::afterFirstBlock || moment == Moment::beforePreparingAgain)
            apply (processor, c, way);
        if (moment == Moment::beforePreparingAgain)
            processor.prepareToPlay (48000.0, 256);
        process (processor, blocks[1]);
        runPostedCalls(); // the baseline rebuild a restore posts
        return blocks;
    };

    const auto largestFromDry = [] (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& in, float dryGain)
    {
        float largest = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (output.getSample (ch, i) - in.getSample (ch, i) * dryGain));
        return largest;
    };

    for (const auto& c : cases)
    {
        const auto reference = render (c, Way::parameters, Moment::beforePrepare);
        EXPECT_LE (largestFromDry (reference[0], input (0), c.dryGain), c.tolerance) << c.name;

        for (const auto way : { Way::parameters, Way::chunk, Way::presetFile })
        {
            if (way == Way::presetFile && c.values.count ("bypass") != 0)
                continue; // presets hold the sound parameters only

            for (const auto moment : { Moment::beforePrepare, Moment::afterPrepare })
            {
                const auto blocks = render (c, way, moment);
                const auto name = std::string (c.name) + ", " + wayName (way) + (moment == Moment::afterPrepare ? " after prepare" : " before prepare");
                EXPECT_LE (largestFromDry (blocks[0], input (0), c.dryGain), c.tolerance) << name;
                EXPECT_TRUE (sameSamples (blocks[0], reference[0]) && sameSamples (blocks[1], reference[1])) << name;
            }

            const auto preparedAgain = render (c, way, Moment::beforePreparingAgain);
            EXPECT_LE (largestFromDry (preparedAgain[1], input (1), c.dryGain), c.tolerance) << c.name << ", " << wayName (way) << " before preparing again";

            // Between blocks a change glides: the second block has not reached the values yet.
            const auto late = render (c, way, Moment::afterFirstBlock);
            EXPECT_GT (largestFromDry (late[1], input (1), c.dryGain), 0.05f) << c.name << ", " << wayName (way) << " after the first block";
        }
    }
}
