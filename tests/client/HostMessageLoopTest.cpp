// The module-wide HostMessageLoop in this process as in a plug-in's: its own thread runs JUCE's
// messages while no host drives them, and the host's thread (this one) while a scope exists. The
// tests count the thread's wake-ups and time its posted calls: desktop tests, which run alone.

#include "client/HostMessageLoop.h"
#include "process/ThreadWakeUps.h"
#include "support/DesktopPatience.h"
#include "support/MessageThreadProbe.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace
{
    using namespace MessageThreadProbe;

    // The thread's wake-ups in a second with nothing to do: none but a stray one (a thread that
    // looked for work every millisecond would wake about a thousand times).
    constexpr long long idleWakeUps = 5;

    // A pipe whose reading end JUCE's event loop watches, as JUCE's X connection is watched.
    struct WatchedPipe
    {
        WatchedPipe()
        {
            [[maybe_unused]] const auto made = pipe (ends);
            juce::LinuxEventLoop::registerFdCallback (ends[0], [this] (int fd)
            {
                char byte = 0;
                [[maybe_unused]] const auto read = ::read (fd, &byte, 1);
                readOn = ThreadWakeUps::currentThreadId();
                ++reads;
            });
        }

        ~WatchedPipe()
        {
            juce::LinuxEventLoop::unregisterFdCallback (ends[0]);
            close (ends[0]);
            close (ends[1]);
        }

        void send() const
        {
            const char byte = 1;
            [[maybe_unused]] const auto written = write (ends[1], &byte, 1);
        }

        int ends[2] {};
        std::atomic<int> reads { 0 };
        std::atomic<pid_t> readOn { 0 };
    };
}

// With no editor open: the module's thread is the message thread, sleeps while there is nothing to
// do, and runs posted calls and timers at once.
TEST (HostMessageLoop, ItsThreadSleepsUntilWorkComesAndDoesItAtOnce)
{
    juce::SharedResourcePointer<HostMessageLoop> loop;
    const auto thread = messageThread();
    EXPECT_NE (thread, ThreadWakeUps::currentThreadId());
    EXPECT_LE (wakeUpsInOneSecond (thread), idleWakeUps);

    std::vector<double> delays;
    for (int i = 0; i < 20; ++i)
    {
        auto ran = std::make_shared<juce::WaitableEvent>();
        const auto posted = Clock::now();
        juce::MessageManager::callAsync ([ran] { ran->signal(); });
        ASSERT_TRUE (ran->wait (desktopPatienceMs));
        delays.push_back (millisecondsSince (posted));
        juce::Thread::sleep (10);
    }
    std::sort (delays.begin(), delays.end());
    EXPECT_LT (delays[delays.size() / 2], 5.0);

    expectTimerKeepsItsPace();
}

// A descriptor registered while the thread waits is watched from then on.
TEST (HostMessageLoop, ItsThreadWatchesADescriptorRegisteredWhileItWaits)
{
    juce::SharedResourcePointer<HostMessageLoop> loop;
    const auto thread = messageThread();

    std::unique_ptr<WatchedPipe> pipe;
    ASSERT_TRUE (runOnMessageThread ([&pipe] { pipe = std::make_unique<WatchedPipe>(); }));
    pipe->send();
    EXPECT_TRUE (waitWithPatience ([&] { return pipe->reads == 1; }));
    EXPECT_EQ (pipe->readOn.load(), thread);
    ASSERT_TRUE (runOnMessageThread ([&pipe] { pipe.reset(); }));
}

// While an editor is open the host's thread runs the messages: only when the host dispatches, and
// the module's thread is gone. Overlapping scopes (two editors) keep it so until the last has gone;
// then the module's thread takes over again and sleeps.
TEST (HostMessageLoop, TheHostsThreadRunsTheMessagesWhileAScopeExists)
{
    juce::SharedResourcePointer<HostMessageLoop> loop;
    const auto moduleThread = messageThread();
    const auto hostThread = ThreadWakeUps::currentThreadId();

    auto first = std::make_unique<HostMessageLoop::HostDrivenScope> (*loop);
    EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
    EXPECT_EQ (ThreadWakeUps::count (moduleThread), -1) << "the module's thread still runs";

    std::atomic<pid_t> ranOn { 0 };
    juce::MessageManager::callAsync ([&ranOn] { ranOn = ThreadWakeUps::currentThreadId(); });
    juce::Thread::sleep (100);
    EXPECT_EQ (ranOn.load(), 0) << "a posted call ran before the host dispatched";
    loop->dispatchPending();
    EXPECT_EQ (ranOn.load(), hostThread);

    // The host dispatches by descriptor: the message queue's is among them.
    ranOn = 0;
    juce::MessageManager::callAsync ([&ranOn] { ranOn = ThreadWakeUps::currentThreadId(); });
    for (const auto fd : loop->getDescriptors())
        loop->dispatchDescriptor (fd);
    EXPECT_EQ (ranOn.load(), hostThread);

    {
        const HostMessageLoop::HostDrivenScope second (*loop);
        first.reset();
        ranOn = 0;
        juce::MessageManager::callAsync ([&ranOn] { ranOn = ThreadWakeUps::currentThreadId(); });
        loop->dispatchPending();
        EXPECT_EQ (ranOn.load(), hostThread) << "the module's thread took over while an editor was open";
    }

    const auto thread = messageThread();
    EXPECT_NE (thread, hostThread);
    EXPECT_FALSE (juce::MessageManager::getInstance()->isThisTheMessageThread());
    EXPECT_LE (wakeUpsInOneSecond (thread), idleWakeUps);
}

// Outside a scope the host's calls change nothing: the module's thread keeps the messages.
TEST (HostMessageLoop, AHostsCallsWithoutAScopeLeaveTheMessagesToTheModulesThread)
{
    juce::SharedResourcePointer<HostMessageLoop> loop;
    const auto thread = messageThread();

    loop->dispatchPending();
    for (const auto fd : loop->getDescriptors())
        loop->dispatchDescriptor (fd);
    EXPECT_FALSE (juce::MessageManager::getInstance()->isThisTheMessageThread());
    EXPECT_EQ (messageThread(), thread);
}

// The host hears of each descriptor JUCE adds or removes while it drives, and the list it reads
// then holds the new one or no longer does.
TEST (HostMessageLoop, TheHostHearsOfDescriptorsComingAndGoing)
{
    juce::SharedResourcePointer<HostMessageLoop> loop;
    int changes = 0;
    const HostMessageLoop::HostDrivenScope scope (*loop, [&changes] { ++changes; });
    const auto before = loop->getDescriptors();

    auto pipe = std::make_unique<WatchedPipe>();
    const auto fd = pipe->ends[0];
    EXPECT_EQ (changes, 1);
    const auto with = loop->getDescriptors();
    EXPECT_EQ (with.size(), before.size() + 1);
    EXPECT_NE (std::find (with.begin(), with.end(), fd), with.end());

    pipe->send();
    loop->dispatchDescriptor (fd);
    EXPECT_EQ (pipe->reads.load(), 1);
    EXPECT_EQ (pipe->readOn.load(), ThreadWakeUps::currentThreadId());

    pipe.reset();
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (loop->getDescriptors(), before);
}
