#include "platform/MessageThreadSleep.h"

#if JUCE_LINUX || JUCE_BSD

 #include <juce_events/native/juce_linux_EventLoopInternal.h>

 #include <poll.h>
 #include <sys/timerfd.h>
 #include <unistd.h>

 #include <atomic>
 #include <cstdint>

// Lives as long as the event loop may still hold its callback (a dispatch round keeps a copy),
// so the callback never reaches a destroyed MessageThreadSleep.
struct MessageThreadSleep::Waiter
{
    // Ready (expired and not read) while the plug-in's own thread dispatches; read and rearmed
    // for a second while a host's run loop does.
    const int readyFd = timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    std::atomic<bool> closed { false };

    Waiter() { expireAfter (0, 1); }
    ~Waiter() { close (readyFd); }

    void expireAfter (time_t seconds, long nanoseconds) const
    {
        itimerspec when {};
        when.it_value.tv_sec = seconds;
        when.it_value.tv_nsec = nanoseconds;
        timerfd_settime (readyFd, 0, &when, nullptr);
    }

    // Called in a dispatch round of whichever thread runs the module's messages.
    void onReady()
    {
        if (closed)
            return;

        const auto* thread = juce::Thread::getCurrentThread();
        if (thread == nullptr || thread->getThreadName() != pluginMessageThreadName)
        {
            std::uint64_t expirations = 0;
            [[maybe_unused]] const auto bytes = read (readyFd, &expirations, sizeof expirations);
            expireAfter (1, 0);
            return;
        }

        if (! thread->threadShouldExit())
            waitForOtherDescriptors();
    }

    void waitForOtherDescriptors() const
    {
        std::vector<pollfd> others;
        for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            if (fd != readyFd)
                others.push_back ({ fd, POLLIN, 0 });

        poll (others.data(), (nfds_t) others.size(), wakeIntervalMs);
    }
};

MessageThreadSleep::MessageThreadSleep()
    : waiter (std::make_shared<Waiter>())
{
    if (waiter->readyFd >= 0)
        juce::LinuxEventLoop::registerFdCallback (waiter->readyFd, [w = waiter] (int) { w->onReady(); });
}

MessageThreadSleep::~MessageThreadSleep()
{
    waiter->closed = true;
    if (waiter->readyFd >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (waiter->readyFd);
}

bool MessageThreadSleep::isWantedFor (juce::AudioProcessor::WrapperType client)
{
    return client == juce::AudioProcessor::wrapperType_VST3;
}

#else

struct MessageThreadSleep::Waiter
{
};

MessageThreadSleep::MessageThreadSleep() = default;
MessageThreadSleep::~MessageThreadSleep() = default;

bool MessageThreadSleep::isWantedFor (juce::AudioProcessor::WrapperType)
{
    return false;
}

#endif
