#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// What JUCE does: JUCE 7.0.5's VST3 client on Linux dispatches the plug-in's messages on a thread
// of its own while no host run loop does it (no editor attached), and that thread looks for work
// every millisecond. (The project's own clients run their messages on HostMessageLoop instead,
// which waits for them.)
// Why it matters: about 1 % of a core for nothing in every project that holds the plug-in, for
// as long as its editor is closed.
// What this does: one MessageThreadSleep per module (shared by its instances through a
// SharedResourcePointer) makes the thread sleep until there is work instead: a file descriptor
// that stays ready puts a call into each of the thread's dispatch rounds, and that call waits in
// poll() on the event loop's other descriptors (the message queue, the X connection) for at most
// wakeIntervalMs, which also bounds how long a host waits when it stops the thread. When a host's
// run loop dispatches instead, the descriptor goes quiet and checks once a second whether the
// plug-in's thread is back. Nothing changes in JUCE; elsewhere this does nothing.
// When it can go: with a JUCE whose plug-in message thread waits for its messages (JUCE 7.0.5's
// polls; check the client's MessageThread::run before dropping this).
class MessageThreadSleep
{
public:
    MessageThreadSleep();
    ~MessageThreadSleep();

    // Whether instances made for this client should hold one: JUCE's VST3 client's.
    static bool isWantedFor (juce::AudioProcessor::WrapperType client);

    static constexpr int wakeIntervalMs = 100;

    // The name JUCE gives the plug-in client's message thread.
    static constexpr const char* pluginMessageThreadName = "JUCE Plugin Message Thread";

private:
    struct Waiter;
    std::shared_ptr<Waiter> waiter;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadSleep)
};
