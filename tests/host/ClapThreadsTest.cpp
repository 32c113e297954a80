#include "host/ClapTestSupport.h"
#include "host/HostParameters.h"
#include "support/PostedCalls.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    const clap_host_thread_check_t& threadCheckOf (ClapPluginInstance& plugin)
    {
        const auto* host = plugin.getHost().get();
        return *static_cast<const clap_host_thread_check_t*> (host->get_extension (host, CLAP_EXT_THREAD_CHECK));
    }

    template <typename Work>
    void onAnotherThread (Work&& work)
    {
        std::thread thread (std::forward<Work> (work));
        thread.join();
    }
}

// The host's thread check tells the truth, so the plug-in's use of it can be tested: the main
// thread is this (the message thread), the audio thread whichever is inside an audio call.
TEST (ClapThreads, TheHostsThreadCheckAnswersTruthfully)
{
    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    const auto& check = threadCheckOf (*plugin);
    const auto* host = plugin->getHost().get();

    EXPECT_TRUE (check.is_main_thread (host));
    EXPECT_FALSE (check.is_audio_thread (host));

    bool main = true, audio = true, audioInCall = false;
    onAnotherThread ([&]
    {
        main = check.is_main_thread (host);
        audio = check.is_audio_thread (host);
        const ClapHost::AudioThreadCall call;
        audioInCall = check.is_audio_thread (host);
    });
    EXPECT_FALSE (main);
    EXPECT_FALSE (audio);
    EXPECT_TRUE (audioInCall);
}

// State and editor calls made off the main thread are refused; the same calls on it work.
TEST (ClapThreads, StateAndEditorCallsOffTheMainThreadAreRefused)
{
    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    juce::MemoryBlock chunk;
    ASSERT_TRUE (plugin->saveState (chunk));
    ASSERT_TRUE (plugin->loadState (chunk.getData(), chunk.getSize()));

    const auto* p = plugin->getPlugin();
    const auto* gui = plugin->extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    bool saved = true, loaded = true, supported = true, created = true;
    juce::MemoryBlock offThread;
    onAnotherThread ([&]
    {
        saved = plugin->saveState (offThread);
        loaded = plugin->loadState (chunk.getData(), chunk.getSize());
        supported = gui->is_api_supported (p, CLAP_WINDOW_API_X11, false);
        created = gui->create (p, CLAP_WINDOW_API_X11, false);
    });
    EXPECT_FALSE (saved);
    EXPECT_FALSE (loaded);
    EXPECT_FALSE (supported);
    EXPECT_FALSE (created);
    EXPECT_TRUE (gui->is_api_supported (p, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->is_api_supported (p, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (gui->is_api_supported (p, CLAP_WINDOW_API_WIN32, false));
}

// Audio on a thread of its own with the host's values and modulation in every block, while the
// main thread saves and loads the state and answers the plug-in's requests: every host function
// the plug-in calls is called on its thread, and the host's values reach the parameters.
TEST (ClapThreads, ThePluginCallsMainThreadFunctionsOnlyOnTheMainThread)
{
    auto plugin = loadBuiltClap();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (BlockRenderer::prepare (*plugin, 2, 48000.0, 256));
    juce::MemoryBlock chunk;
    ASSERT_TRUE (plugin->saveState (chunk));

    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; block < 400; ++block)
        {
            buffer.clear();
            // Events for the next block are the main thread's; these are the host's own changes.
            HostParameters::find (*plugin, "twist")->setValue ((float) (block % 100) / 100.0f);
            plugin->processBlock (buffer, midi);
        }
        done = true;
    });

    while (! done)
    {
        juce::MemoryBlock saved;
        EXPECT_TRUE (plugin->saveState (saved));
        EXPECT_TRUE (plugin->loadState (chunk.getData(), chunk.getSize()));
        plugin->getHost().serviceRequests();
        runPostedCalls();
    }
    audio.join();

    // A last host value, given in a block, reaches the state through the main thread's callback.
    onAnotherThread ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        HostParameters::find (*plugin, "gain")->setValue (0.25f);
        plugin->processBlock (buffer, midi);
    });
    plugin->getHost().serviceRequests();

    for (const auto& violation : plugin->getHost().getThreadViolations())
        ADD_FAILURE() << violation;
    EXPECT_GT (plugin->getHost().getCounts().valueRescans, 0);

    juce::MemoryBlock last;
    ASSERT_TRUE (plugin->saveState (last));
    auto fresh = loadBuiltClap();
    ASSERT_NE (fresh, nullptr);
    ASSERT_TRUE (fresh->loadState (last.getData(), last.getSize()));
    EXPECT_EQ (fresh->getPluginValue (parameterIndex ("gain")), -15.0); // -24 + 0.25 * 36
}
