#pragma once

#include "process/ThreadWakeUps.h"
#include "support/DesktopPatience.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

// What the message-thread tests ask of whatever thread runs JUCE's messages in this process:
// which thread it is, how often it wakes, and calls run on it.
namespace MessageThreadProbe
{
    using Clock = std::chrono::steady_clock;

    inline double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    // Posts fn to the message thread and waits for it to have run there; false if it never did.
    template <typename Fn>
    bool runOnMessageThread (Fn fn)
    {
        auto done = std::make_shared<juce::WaitableEvent>();
        juce::MessageManager::callAsync ([fn, done] { fn(); done->signal(); });
        return done->wait (desktopPatienceMs);
    }

    inline pid_t messageThread()
    {
        auto id = std::make_shared<std::atomic<pid_t>> (0);
        EXPECT_TRUE (runOnMessageThread ([id] { *id = ThreadWakeUps::currentThreadId(); }));
        return *id;
    }

    // A 50 ms timer run for a second on the message thread keeps its pace: one call each 50 ms of
    // the time it ran (about 20); a busy machine may delay some.
    inline void expectTimerKeepsItsPace()
    {
        struct Counter : juce::Timer
        {
            std::atomic<int> calls { 0 };
            void timerCallback() override { ++calls; }
        } counter;

        ASSERT_TRUE (runOnMessageThread ([&counter] { counter.startTimer (50); }));
        const auto start = Clock::now();
        juce::Thread::sleep (1000);
        ASSERT_TRUE (runOnMessageThread ([&counter] { counter.stopTimer(); }));

        const auto expected = millisecondsSince (start) / 50.0;
        EXPECT_GE (counter.calls.load(), (int) (0.7 * expected));
        EXPECT_LE (counter.calls.load(), (int) expected + 1);
    }

    inline long long wakeUpsInOneSecond (pid_t thread)
    {
        return ThreadWakeUps::during ({ thread }, 1000)[thread];
    }
}
