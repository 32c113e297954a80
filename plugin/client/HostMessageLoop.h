#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

// JUCE's message thread in a plug-in module the host drives, one per module
// (juce::SharedResourcePointer<HostMessageLoop>, held by every instance and made before its
// processor). It initialises JUCE for the module's lifetime.
//
// On Linux the host's main thread is the message thread only while the plug-in has a window open
// on it. The rest of the time a thread of the module's own runs the messages (posted calls,
// timers, the parameters' notifications), waiting in poll() on JUCE's descriptors until one is
// ready: it wakes only when there is work. While a HostDrivenScope exists (an editor is open) that
// thread is stopped and the host's thread is the message thread: the host polls the descriptors
// and says which is ready (dispatchDescriptor), or calls dispatchPending from its idle or timer
// calls. Elsewhere JUCE's messages run on the host's thread through JUCE's own message window,
// the scopes change nothing and there are no descriptors.
class HostMessageLoop
{
public:
    HostMessageLoop();
    ~HostMessageLoop();

    // Made and destroyed on the host's main thread, which is the message thread while any scope
    // exists; scopes may overlap (several editors open).
    class HostDrivenScope
    {
    public:
        // descriptorsChanged: called on the host's thread while this scope exists, whenever JUCE
        // registers or removes a descriptor (getDescriptors has changed).
        explicit HostDrivenScope (HostMessageLoop& loop, std::function<void()> descriptorsChanged = {});
        ~HostDrivenScope();

    private:
        friend class HostMessageLoop;
        HostMessageLoop& loop;
        const std::function<void()> onDescriptorsChanged;

        JUCE_DECLARE_NON_COPYABLE (HostDrivenScope)
    };

    // JUCE's descriptors, for the host to watch for reading while a scope exists.
    std::vector<int> getDescriptors() const;

    // The host's thread, while a scope exists (else they do nothing): runs what waits on fd, which
    // the host found readable; runs everything that is ready, for the host's idle or timer call.
    void dispatchDescriptor (int fd);
    void dispatchPending();

private:
    juce::ScopedJuceInitialiser_GUI juceLifetime; // first: JUCE outlives the module's thread

    class Platform;
    std::unique_ptr<Platform> platform;

    JUCE_DECLARE_NON_COPYABLE (HostMessageLoop)
};
