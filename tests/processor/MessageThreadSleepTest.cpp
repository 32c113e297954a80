// The module-wide MessageThreadSleep against JUCE's own plug-in message thread (the class its VST3
// client runs on Linux), in this process as in a plug-in's. Each test needs a process of its
// own, as CTest runs them: the thread takes over the process's messages, and when it ends it stops
// JUCE's message loop for good.

#include <gtest/gtest.h> // before X11's macros (None)

// The thread's code names JUCE's X11 window system: JUCE's headers with it come first.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include "platform/MessageThreadSleep.h"
#include "process/ThreadWakeUps.h"
#include "support/DesktopPatience.h"
#include "support/MessageThreadProbe.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace
{
    using namespace MessageThreadProbe;

    // Posts `count` calls 20 ms apart from this thread; returns how late each ran, in ms, once all have.
    std::vector<double> postedCallDelays (int count)
    {
        struct Record
        {
            std::mutex lock;
            std::vector<double> delays;
            juce::WaitableEvent allRan;
        };
        auto record = std::make_shared<Record>();

        for (int i = 0; i < count; ++i)
        {
            juce::MessageManager::callAsync ([record, count, posted = Clock::now()]
            {
                const std::scoped_lock lock (record->lock);
                record->delays.push_back (millisecondsSince (posted));
                if ((int) record->delays.size() == count)
                    record->allRan.signal();
            });
            juce::Thread::sleep (20);
        }

        record->allRan.wait (desktopPatienceMs);
        const std::scoped_lock lock (record->lock);
        return record->delays;
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }

    // Fewer than this many wake-ups a second: the thread waits for work (it would wake about
    // 1000 / wakeIntervalMs times a second with nothing to do, against some 1000 while polling).
    constexpr long long sleepingWakeUps = 2 * 1000 / MessageThreadSleep::wakeIntervalMs;
}

TEST (MessageThreadSleep, TheThreadSleepsUntilACallIsPostedAndRunsItAtOnce)
{
    juce::SharedResourcePointer<juce::MessageThread> pluginThread;
    juce::SharedResourcePointer<MessageThreadSleep> sleep;
    const auto thread = messageThread();

    EXPECT_LT (wakeUpsInOneSecond (thread), sleepingWakeUps);

    const auto delays = postedCallDelays (25);
    ASSERT_EQ (delays.size(), 25u); // none lost
    EXPECT_LT (median (delays), 5.0);
    EXPECT_LT (*std::max_element (delays.begin(), delays.end()), 1000.0);
}

TEST (MessageThreadSleep, TimersKeepTheirPace)
{
    juce::SharedResourcePointer<juce::MessageThread> pluginThread;
    juce::SharedResourcePointer<MessageThreadSleep> sleep;

    expectTimerKeepsItsPace();
}

TEST (MessageThreadSleep, AHostLoopTakesOverAtOnceAndTheThreadSleepsAgainAfterIt)
{
    juce::SharedResourcePointer<juce::MessageThread> pluginThread;
    juce::SharedResourcePointer<MessageThreadSleep> sleep;
    messageThread();

    {
        // What JUCE's clients do while a host drives their editor: the thread stops and the host's
        // idle calls run the messages on the host's thread (this one).
        const auto start = Clock::now();
        juce::HostDrivenEventLoop hostLoop;
        EXPECT_LT (millisecondsSince (start), 500.0); // the thread stopped within its wake interval

        int ran = 0;
        for (int i = 0; i < 3; ++i)
            juce::MessageManager::callAsync ([&ran] { ++ran; });
        hostLoop.processPendingEvents(); // returns: the sleep's descriptor does not keep it busy
        EXPECT_EQ (ran, 3);
        EXPECT_FALSE (juce::dispatchNextMessageOnSystemQueue (true)); // nothing left, nothing ready
    }

    // The thread is back; within a second the sleep has found it again.
    juce::Thread::sleep (1200);
    EXPECT_LT (wakeUpsInOneSecond (messageThread()), sleepingWakeUps);
    EXPECT_EQ (postedCallDelays (5).size(), 5u);
}

TEST (MessageThreadSleep, InstancesComeAndGoWhileTheThreadWaits)
{
    juce::SharedResourcePointer<juce::MessageThread> pluginThread;
    std::atomic<int> ran { 0 };
    int posted = 0;

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        {
            juce::SharedResourcePointer<MessageThreadSleep> first;
            juce::SharedResourcePointer<MessageThreadSleep> second; // another instance, the same sleep
            juce::Thread::sleep (cycle % 5); // destroyed at once or while the thread waits
            juce::MessageManager::callAsync ([&ran] { ++ran; });
            ++posted;
        }
        juce::MessageManager::callAsync ([&ran] { ++ran; });
        ++posted;
    }

    ASSERT_TRUE (runOnMessageThread ([] {}));
    EXPECT_EQ (ran.load(), posted);
}
