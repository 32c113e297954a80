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

    inline long long wakeUpsInOneSecond (pid_t thread)
    {
        return ThreadWakeUps::during ({ thread }, 1000)[thread];
    }
}
