#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // The framework's own message-loop step (what its plug-in wrappers call on Linux).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Runs every call posted to the message thread so far; call it on the message thread.
inline void runPostedCalls()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
