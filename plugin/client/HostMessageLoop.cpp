#include "client/HostMessageLoop.h"

#if JUCE_LINUX || JUCE_BSD

 #include <juce_events/native/juce_linux_EventLoopInternal.h>

 #include <poll.h>
 #include <sys/eventfd.h>
 #include <unistd.h>

 #include <atomic>
 #include <cstdint>
 #include <mutex>

namespace juce
{
    // JUCE's own (juce_linux_Messaging.cpp): one round of what is ready on the message thread's
    // descriptors; with true, returns false at once when nothing is.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    // Runs JUCE's messages while no host does: waits in poll() on JUCE's descriptors and one of
    // its own, which a change to JUCE's set of descriptors or a stop makes ready.
    class ModuleMessageThread : public juce::Thread
    {
    public:
        ModuleMessageThread() : juce::Thread ("Krumb Message Thread") {}

        ~ModuleMessageThread() override
        {
            stop();
            close (wakeFd);
        }

        // Returns once the thread is the message thread.
        void start()
        {
            startThread();
            started.wait (-1);
        }

        void stop()
        {
            signalThreadShouldExit();
            wake();
            stopThread (-1);
        }

        // Any thread: the thread looks at JUCE's descriptors again.
        void wake() const
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = write (wakeFd, &one, sizeof one);
        }

    private:
        void run() override
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            started.signal();

            while (! threadShouldExit())
                waitAndDispatch();
        }

        void waitAndDispatch()
        {
            std::vector<pollfd> descriptors { { wakeFd, POLLIN, 0 } };
            for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                descriptors.push_back ({ fd, POLLIN, 0 });

            if (poll (descriptors.data(), (nfds_t) descriptors.size(), -1) <= 0)
                return;

            if (descriptors.front().revents != 0)
            {
                std::uint64_t wakes = 0;
                [[maybe_unused]] const auto read = ::read (wakeFd, &wakes, sizeof wakes);
            }

            for (auto d = std::next (descriptors.begin()); d != descriptors.end() && ! threadShouldExit(); ++d)
                if (d->revents != 0)
                    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (d->fd);
        }

        const int wakeFd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
        juce::WaitableEvent started;
    };
}

class HostMessageLoop::Platform : private juce::LinuxEventLoopInternal::Listener
{
public:
    Platform()
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        thread.start();
    }

    ~Platform() override
    {
        thread.stop();
        // JUCE shuts down on the message thread.
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
    }

    void enter (HostDrivenScope& scope)
    {
        const std::scoped_lock transition (transitionLock);
        if (changeScopes ([&] (auto& all) { all.push_back (&scope); }) == 1)
        {
            thread.stop();
            hostDriven = true;
        }
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    void leave (HostDrivenScope& scope)
    {
        const std::scoped_lock transition (transitionLock);
        if (changeScopes ([&] (auto& all) { all.erase (std::find (all.begin(), all.end(), &scope)); }) == 0)
        {
            hostDriven = false;
            thread.start();
        }
    }

    // On the host's thread while it drives: that thread is the message thread.
    bool takeMessageThread() const
    {
        if (! hostDriven)
            return false;

        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        return true;
    }

private:
    // Returns how many scopes there are after the change.
    template <typename Change>
    size_t changeScopes (Change change)
    {
        const std::scoped_lock lock (scopesLock);
        change (scopes);
        return scopes.size();
    }

    // On the thread that registered or removed the descriptor: the message thread.
    void fdCallbacksChanged() override
    {
        if (! hostDriven)
        {
            thread.wake();
            return;
        }

        std::vector<std::function<void()>> callbacks;
        {
            const std::scoped_lock lock (scopesLock);
            for (const auto* scope : scopes)
                if (scope->onDescriptorsChanged)
                    callbacks.push_back (scope->onDescriptorsChanged);
        }
        for (const auto& callback : callbacks)
            callback();
    }

    ModuleMessageThread thread;
    std::atomic<bool> hostDriven { false };
    std::mutex transitionLock; // one change between the module's thread and the host's at a time
    std::mutex scopesLock;     // never held while the thread starts or stops
    std::vector<HostDrivenScope*> scopes;
};

HostMessageLoop::HostMessageLoop()
    : platform (std::make_unique<Platform>())
{
}

HostMessageLoop::~HostMessageLoop() = default;

HostMessageLoop::HostDrivenScope::HostDrivenScope (HostMessageLoop& l, std::function<void()> descriptorsChanged)
    : loop (l), onDescriptorsChanged (std::move (descriptorsChanged))
{
    loop.platform->enter (*this);
}

HostMessageLoop::HostDrivenScope::~HostDrivenScope()
{
    loop.platform->leave (*this);
}

std::vector<int> HostMessageLoop::getDescriptors() const
{
    return juce::LinuxEventLoopInternal::getRegisteredFds();
}

void HostMessageLoop::dispatchDescriptor (int fd)
{
    if (platform->takeMessageThread())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void HostMessageLoop::dispatchPending()
{
    if (platform->takeMessageThread())
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
}

#else

// JUCE's message window on the host's thread receives the messages; the host's own message loop
// dispatches them.
class HostMessageLoop::Platform
{
};

HostMessageLoop::HostMessageLoop() = default;
HostMessageLoop::~HostMessageLoop() = default;

HostMessageLoop::HostDrivenScope::HostDrivenScope (HostMessageLoop& l, std::function<void()> descriptorsChanged)
    : loop (l), onDescriptorsChanged (std::move (descriptorsChanged))
{
}

HostMessageLoop::HostDrivenScope::~HostDrivenScope() = default;

std::vector<int> HostMessageLoop::getDescriptors() const { return {}; }
void HostMessageLoop::dispatchDescriptor (int) {}
void HostMessageLoop::dispatchPending() {}

#endif
