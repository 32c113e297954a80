#include "client/ClientInstance.h"
#include "editor/KrumbEditorProbe.h"
#include "process/TemporaryHome.h"
#include "processor/KrumbAudioProcessor.h"
#include "processor/KrumbProcessorProbe.h"
#include "support/ParameterValues.h"
#include "support/PostedCalls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace
{
    constexpr int numChunks = 4, numPresets = 4;

    // Every writer sets values of its own, all on the parameters' grids, so the final state
    // shows where each value came from.
    float chunkValue (int k, size_t i) { return i == 7 ? -20.0f + (float) k : 0.1f + 0.01f * (float) k; }
    float presetValue (int m, size_t i) { return i == 7 ? 1.0f + (float) m : 0.5f + 0.01f * (float) m; }
    float automationValue (int j, size_t i) { return i == 7 ? -10.0f - 0.1f * (float) (j % 8) : 0.9f - 0.0001f * (float) (j % 8); }

    juce::MemoryBlock makeChunk (int k)
    {
        KrumbAudioProcessor p;
        for (size_t i = 0; i < ParameterIds::sound.size(); ++i)
            setRealValue (p, ParameterIds::sound[i], chunkValue (k, i));
        setRealValue (p, ParameterIds::bypass, (float) (k % 2));
        KrumbProcessorProbe::setCurrentPreset (p, "Chunk " + juce::String (k), k % 2 == 0);
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        return chunk;
    }

    void savePreset (int m)
    {
        KrumbAudioProcessor p;
        for (size_t i = 0; i < ParameterIds::sound.size(); ++i)
            setRealValue (p, ParameterIds::sound[i], presetValue (m, i));
        ASSERT_TRUE (p.saveUserPreset ("Preset " + juce::String (m)).existsAsFile());
    }

    // The values any writer may have left for each parameter, in the host's order.
    std::vector<std::set<float>> valuesWritten()
    {
        std::vector<std::set<float>> allowed (Parameters::count);
        for (size_t i = 0; i < Parameters::count; ++i)
        {
            allowed[i].insert (Parameters::table[i].defaultValue);
            for (int k = 0; k < numChunks; ++k)
                allowed[i].insert (i == 8 ? (float) (k % 2) : chunkValue (k, i));
            for (int m = 0; m < numPresets && i < 8; ++m)
                allowed[i].insert (presetValue (m, i));
            for (int j = 0; j < 8 && i < 8; ++j)
                allowed[i].insert (automationValue (j, i));
        }
        return allowed;
    }

    bool isWritten (const std::set<float>& allowed, float value)
    {
        for (float a : allowed)
            if (std::abs (a - value) <= 1.0e-5f)
                return true;
        return false;
    }

    // The name and factory flag together, as exactly one writer set them.
    bool isConsistentPreset (const juce::String& name, bool isFactory)
    {
        if (name == "Init")
            return isFactory;
        for (int k = 0; k < numChunks; ++k)
            if (name == "Chunk " + juce::String (k))
                return isFactory == (k % 2 == 0);
        for (int m = 0; m < numPresets; ++m)
            if (name == "Preset " + juce::String (m))
                return ! isFactory;
        return name == "Saved" && ! isFactory;
    }

    // Checks one chunk the plug-in wrote: its name and flag belong together and every value is
    // one that some writer set.
    void expectWrittenState (const juce::MemoryBlock& chunk, const std::vector<std::set<float>>& allowed)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        ASSERT_NE (xml, nullptr);
        ASSERT_TRUE (xml->hasTagName ("KrumbState"));
        EXPECT_TRUE (isConsistentPreset (xml->getStringAttribute ("presetName"), xml->getBoolAttribute ("presetIsFactory")))
            << xml->getStringAttribute ("presetName");

        for (size_t i = 0; i < ParameterIds::all.size(); ++i)
        {
            const auto* param = xml->getChildByAttribute ("id", ParameterIds::all[i]);
            ASSERT_NE (param, nullptr) << ParameterIds::all[i];
            const auto value = (float) param->getDoubleAttribute ("value");
            EXPECT_TRUE (isWritten (allowed[i], value)) << ParameterIds::all[i] << " = " << value;
        }
    }
}

// The host's audio thread, its state thread and an automation thread run at once while the
// message thread loads, saves and deletes presets and runs the calls a restore posts.
TEST (Concurrency, AudioStateAutomationAndPresetsAtOnce)
{
    TemporaryHome home;
    std::vector<juce::MemoryBlock> chunks;
    for (int k = 0; k < numChunks; ++k)
        chunks.push_back (makeChunk (k));
    for (int m = 0; m < numPresets; ++m)
        savePreset (m);
    runPostedCalls();

    const auto allowed = valuesWritten();
    KrumbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (3);
        while (! stop)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });

    std::vector<juce::MemoryBlock> savedDuringTheRun;
    std::thread state ([&]
    {
        for (int n = 0; n < 120; ++n)
        {
            const auto& chunk = chunks[(size_t) (n % numChunks)];
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            processor.getStateInformation (savedDuringTheRun.emplace_back());
        }
    });

    std::thread automation ([&]
    {
        for (int j = 0; j < 2000; ++j)
        {
            const auto i = (size_t) (j % 8);
            setRealValue (processor, ParameterIds::sound[i], automationValue (j, i));
        }
    });

    const auto userFolder = processor.getUserPresetFolder();
    for (int n = 0; n < 60; ++n)
    {
        EXPECT_TRUE (processor.loadPresetFile (userFolder.getChildFile ("Preset " + juce::String (n % numPresets) + ".xml"), false));
        const auto saved = processor.saveUserPreset ("Saved");
        EXPECT_TRUE (saved.existsAsFile());
        if (n % 2 == 1)
        {
            EXPECT_TRUE (processor.deleteUserPreset (saved));
        }
        runPostedCalls();
    }

    state.join();
    automation.join();
    while (blocks.load() == 0)
        std::this_thread::yield();
    stop = true;
    audio.join();
    runPostedCalls();

    for (const auto& chunk : savedDuringTheRun)
        expectWrittenState (chunk, allowed);

    juce::MemoryBlock finalChunk;
    processor.getStateInformation (finalChunk);
    expectWrittenState (finalChunk, allowed);
    EXPECT_TRUE (isConsistentPreset (processor.getCurrentPreset().name, processor.getCurrentPreset().isFactory));
}

// An open editor reads the preset name and kind in its timer's ticks while the host's state thread
// restores chunks and the message thread steps, saves and lists presets.
TEST (Concurrency, OpenEditorWhileTheHostRestoresState)
{
    TemporaryHome home;
    std::vector<juce::MemoryBlock> chunks;
    for (int k = 0; k < numChunks; ++k)
        chunks.push_back (makeChunk (k));
    runPostedCalls();

    KrumbAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    KrumbEditorProbe probe (*dynamic_cast<KrumbAudioProcessorEditor*> (editor.get()));

    // Waits for something the other thread does; the deadline only ends a broken build's wait.
    const auto waitFor = [] (auto done, auto step)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        while (! done() && std::chrono::steady_clock::now() < deadline)
            step();
    };

    // Each restore waits for the message thread to begin another round, so restores and rounds
    // interleave however the threads are scheduled. The counter is relaxed: it adds no ordering
    // between the threads that would hide a race from ThreadSanitizer.
    std::atomic<int> rounds { 0 };
    std::atomic<bool> stateDone { false };
    std::thread state ([&]
    {
        for (int n = 0; n < 200; ++n)
        {
            const auto& chunk = chunks[(size_t) (n % numChunks)];
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);

            const auto seen = rounds.load (std::memory_order_relaxed);
            waitFor ([&] { return rounds.load (std::memory_order_relaxed) > seen; }, [] { std::this_thread::yield(); });
        }
        stateDone = true;
    });

    // The message thread: what has been posted (the restores' baseline rebuilds, the timer's
    // ticks), a tick of the editor's own, and the preset bar's operations.
    for (int n = 0; ! stateDone; ++n)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
            ;
        probe.tick();
        probe.buildPresetMenu();
        probe.stepPreset (1);
        if (n % 5 == 0)
            probe.saveDialogFinished (1, "Saved");
        rounds.fetch_add (1, std::memory_order_relaxed);
    }
    state.join();

    // The last restore is the last word: the editor's timer, pumped until it has shown the name.
    const auto last = chunks[(size_t) (199 % numChunks)];
    processor.setStateInformation (last.getData(), (int) last.getSize());
    const auto lastName = "Chunk " + juce::String (199 % numChunks);
    waitFor ([&] { return probe.presetPill().text == lastName.toUpperCase(); },
             [] { if (! juce::dispatchNextMessageOnSystemQueue (true)) std::this_thread::sleep_for (std::chrono::milliseconds (1)); });

    const auto preset = processor.getCurrentPreset();
    EXPECT_EQ (preset.name, lastName);
    EXPECT_TRUE (isConsistentPreset (preset.name, preset.isFactory));
    EXPECT_EQ (probe.presetPill().text, preset.name.toUpperCase()) << "the editor's timer never refreshed the pill";
}

// A format client's host sets its values on the audio thread (LV2's ports, CLAP's events) while its
// state thread saves the state, which publishes them, and the editor sets values on the message
// thread: every saved value is one that some writer set, and the last host values win.
TEST (Concurrency, ClientHostValuesOnTheAudioThreadWhileTheStateIsSavedAndTheEditorSetsValues)
{
    ClientInstance client;
    client.activate (48000.0, 256);

    // Values on the grids: the host's j-th and the editor's m-th.
    const auto hostValue = [] (int j, size_t i) { return i == 7 ? -12.0f + (float) (j % 5) : 0.2f + 0.01f * (float) (j % 5); };
    const auto editorValue = [] (int m, size_t i) { return i == 7 ? 2.0f + (float) (m % 3) : 0.7f + 0.01f * (float) (m % 3); };
    std::vector<std::set<float>> allowed (Parameters::count);
    for (size_t i = 0; i < Parameters::count; ++i)
    {
        allowed[i].insert (Parameters::table[i].defaultValue);
        for (int j = 0; j < 5 && i < 8; ++j)
            allowed[i].insert (hostValue (j, i));
        for (int m = 0; m < 3 && i < 8; ++m)
            allowed[i].insert (editorValue (m, i));
    }

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    constexpr int lastHostRound = 4;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::Random random (5);
        const auto block = [&] (int j)
        {
            for (size_t i = 0; i < 8; ++i)
                client.setValueFromHost ((int) i, hostValue (j, i));
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < 256; ++s)
                    buffer.setSample (c, s, random.nextFloat() - 0.5f);
            client.process (buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), 2, 256);
            ++blocks;
        };
        for (int j = 0; ! stop; ++j)
            block (j);
        block (lastHostRound);
    });

    std::vector<juce::MemoryBlock> saved;
    std::thread state ([&]
    {
        for (int n = 0; n < 200; ++n)
            saved.push_back (client.getState());
    });

    for (int m = 0; m < 300; ++m)
        for (size_t i = 0; i < 8; ++i)
            setRealValue (client.getProcessor(), ParameterIds::sound[i], editorValue (m, i));

    state.join();
    while (blocks.load() < 10)
        std::this_thread::yield();
    stop = true;
    audio.join();
    runPostedCalls();

    for (const auto& chunk : saved)
        expectWrittenState (chunk, allowed);

    const auto last = client.getState();
    expectWrittenState (last, allowed);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (last.getData(), (int) last.getSize());
    ASSERT_NE (xml, nullptr);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR (xml->getChildByAttribute ("id", ParameterIds::sound[i])->getDoubleAttribute ("value"), hostValue (lastHostRound, i), 1e-5)
            << ParameterIds::sound[i];
}
