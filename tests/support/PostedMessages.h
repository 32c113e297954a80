#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // The framework's own single step of its dispatch loop (Linux message queue).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Delivers every message already posted to the message thread, then returns. Modal loops are
// off in this build, so MessageManager::runDispatchLoopUntil does not exist; this repeats the
// step that loop is made of until the queue is empty. Call it on the message thread.
inline void deliverPostedMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
