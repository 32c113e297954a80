#include "processor/KrumbProcessorProbe.h"
#include "support/AudioBuffers.h"
#include "support/PostedCalls.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace AudioBuffers;

namespace
{
    // Every sample finite and inside the soft clipper's reach.
    bool finiteAndBounded (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (const float x = buffer.getSample (c, i); ! std::isfinite (x) || std::abs (x) > 1.5f)
                    return false;
        return true;
    }

    // The framework loads the X libraries at run time and unloads them at shut-down; what they
    // still hold then looks leaked to LeakSanitizer. Kept loaded, it stays reachable.
    void keepWindowSystemLibrariesLoaded()
    {
        for (const auto* name : { "libX11.so.6", "libXext.so.6", "libXrandr.so.2", "libXcursor.so.1",
                                  "libXinerama.so.1", "libXrender.so.1" })
            dlopen (name, RTLD_NOW | RTLD_NODELETE);
    }

    juce::MemoryBlock stateOf (KrumbAudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        return chunk;
    }
}

TEST (HostCallOrder, ReleaseResourcesBetweenBlocksChangesNothing)
{
    KrumbAudioProcessor released, untouched;
    released.prepareToPlay (48000.0, 256);
    untouched.prepareToPlay (48000.0, 256);

    for (int block = 0; block < 12; ++block)
    {
        auto a = noise (2, 256, block), b = a;
        if (block % 3 == 1)
            released.releaseResources();
        process (released, a);
        process (untouched, b);
        ASSERT_TRUE (sameSamples (a, b)) << block;
    }
}

// A host may prepare again at any time: a smaller or equal block size keeps the engine running
// on, a larger one starts it afresh. Blocks larger than announced are processed all the same.
TEST (HostCallOrder, PreparingAgainWithShrinkingAndGrowingBlockSizes)
{
    struct Case { int secondSize; bool startsAfresh; int capacity; };
    for (const auto& c : { Case { 64, false, 512 }, Case { 512, false, 512 }, Case { 2048, true, 2048 } })
    {
        KrumbAudioProcessor host, reference;
        host.prepareToPlay (48000.0, 512);
        reference.prepareToPlay (48000.0, 512);

        for (int block = 0; block < 20; ++block)
        {
            auto a = noise (2, 512, block), b = a;
            process (host, a);
            process (reference, b);
        }

        host.prepareToPlay (48000.0, c.secondSize);
        if (c.startsAfresh)
            reference.prepareToPlay (48000.0, c.secondSize);
        EXPECT_EQ (KrumbProcessorProbe::engine (host).blockCapacity, c.capacity) << c.secondSize;

        for (int block = 0; block < 8; ++block)
        {
            auto a = noise (2, 1500, 100 + block), b = a;
            process (host, a);
            process (reference, b);
            ASSERT_TRUE (sameSamples (a, b)) << c.secondSize << " block " << block;
            ASSERT_TRUE (finiteAndBounded (a)) << c.secondSize << " block " << block;
        }
    }
}

TEST (HostCallOrder, EverySampleRateFrom8000To384000)
{
    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0,
                               88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 })
    {
        KrumbAudioProcessor processor;
        processor.prepareToPlay (rate, 512);

        bool allGood = true;
        for (int done = 0; done < (int) rate / 2; done += 512)
        {
            auto buffer = noise (2, 512, done);
            process (processor, buffer);
            allGood = allGood && finiteAndBounded (buffer);
        }

        EXPECT_TRUE (allGood) << rate;
        EXPECT_GT (processor.activityLevel.load(), 0.0f) << rate;
        EXPECT_LE (processor.activityLevel.load(), 1.0f) << rate;
    }
}

TEST (HostCallOrder, StateRestoredBetweenBlocksTakesEffectAtTheNextBlock)
{
    KrumbAudioProcessor source;
    for (const auto& [id, normalised] : { std::pair { "twist", 0.9f }, { "gain", 0.5f }, { "bypass", 1.0f } })
        source.apvts.getParameter (id)->setValueNotifyingHost (normalised);
    const auto chunk = stateOf (source);

    KrumbAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    auto& engine = KrumbProcessorProbe::engine (processor);

    auto buffer = noise (2, 256);
    process (processor, buffer);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (engine.twist, 0.5f);

    process (processor, buffer);
    EXPECT_FLOAT_EQ (engine.twist, 0.9f);
    EXPECT_FLOAT_EQ (engine.gain, -6.0f);
    EXPECT_TRUE (engine.bypassed);
    EXPECT_EQ (engine.blockCapacity, 256);
    runPostedCalls();
}

// Every instance starts the same whatever came before it, and a restore's posted call that
// outlives its instance is harmless. Under LeakSanitizer this also shows that nothing leaks.
TEST (HostCallOrder, HundredInstancesComeAndGo)
{
    const auto freshState = stateOf (*std::make_unique<KrumbAudioProcessor>());
    keepWindowSystemLibrariesLoaded();
    const bool canShowWindows = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;

    for (const bool withEditor : { false, true })
    {
        for (int i = 0; i < 100; ++i)
        {
            auto processor = std::make_unique<KrumbAudioProcessor>();
            ASSERT_EQ (stateOf (*processor), freshState) << i;

            processor->prepareToPlay (i % 2 == 0 ? 44100.0 : 96000.0, 32 << (i % 5));
            auto buffer = noise (2, 300, i);
            process (*processor, buffer);
            processor->setStateInformation (freshState.getData(), (int) freshState.getSize());

            std::unique_ptr<juce::AudioProcessorEditor> editor;
            if (withEditor)
            {
                editor.reset (processor->createEditorIfNeeded());
                ASSERT_NE (editor, nullptr);
                if (canShowWindows)
                    editor->addToDesktop (0);
                editor->setVisible (true);
                EXPECT_EQ (processor->getActiveEditor(), editor.get());
            }

            if (i % 2 == 0)
                runPostedCalls(); // otherwise the restore's posted call outlives the instance

            editor.reset();
            processor.reset();
        }
        runPostedCalls();
    }
}
