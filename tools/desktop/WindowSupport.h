#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace juce
{
    class Component;
}

// What a process needs before it puts a window on the X display. JUCE 7 shows no window on a
// display without a window manager, and Xlib ends the whole process instead of reporting it.
namespace WindowSupport
{
    // Why this process cannot show windows, as one line; empty when it can. When it can, X errors
    // are from then on ignored, as hosts and JUCE's own applications do: the framework's X calls
    // may name a window the window manager has just destroyed (a closed dialog's frame), and
    // Xlib's default handler would end the process for it.
    juce::String problem();

    // Whether the X server shows the component's window yet: the window manager maps a new window
    // in its own time. Elsewhere, whether the component has a window.
    bool isMapped (const juce::Component& window);

    // Where the X server shows the window, in physical pixels; empty while it is not mapped. After
    // the window manager has unmapped and mapped a window again, JUCE's own idea of its position
    // can be its position in the window manager's frame. Elsewhere, where the window says it is.
    juce::Rectangle<int> areaOnScreen (const juce::Component& window);

    // Asks the window manager, as another program on the display would, to resize the window
    // (width x height in the window's units), and runs the message loop until the window has that
    // size, at most five seconds. Returns whether it got it. Linux only.
    bool resizeThroughWindowManager (juce::Component& window, int width, int height);

    // Hands the framework's queued X requests (a window mapped or unmapped) to the X server now:
    // JUCE sends them with its next paint or X event, which a still window may not have for long.
    void sendQueuedRequests();

    // Runs the message loop, which also drives the plug-ins' own events, for a while.
    // Call it on the message thread.
    void runMessageLoop (int milliseconds);

    // Runs the message loop until `done` holds, looking every 10 ms, for at most longestMs;
    // returns whether it holds.
    bool runMessageLoopUntil (const std::function<bool()>& done, int longestMs);
}
