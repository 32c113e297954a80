#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// JUCE's VST3 and LV2 clients on Linux dispatch the plug-in's messages on a thread of their own
// while no host run loop does it (no editor attached), and that thread looks for work every
// millisecond. One MessageThreadSleep per module (shared by its instances through a
// SharedResourcePointer) makes it sleep until there is work instead: a file descriptor that stays
// ready puts a call into each of the thread's dispatch rounds, and that call waits in poll() on
// the event loop's other descriptors (the message queue, the X connection) for at most
// wakeIntervalMs, which also bounds how long a host waits when it stops the thread. When a host's
// run loop dispatches instead, the descriptor goes quiet and checks once a second whether the
// plug-in's thread is back. Nothing changes in JUCE; elsewhere this does nothing.
class MessageThreadSleep
{
public:
    MessageThreadSleep();
    ~MessageThreadSleep();

    // Whether instances made for this client should hold one.
    static bool isWantedFor (juce::AudioProcessor::WrapperType client);

    static constexpr int wakeIntervalMs = 100;

    // The name JUCE gives the plug-in client's message thread.
    static constexpr const char* pluginMessageThreadName = "JUCE Plugin Message Thread";

private:
    struct Waiter;
    std::shared_ptr<Waiter> waiter;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadSleep)
};
