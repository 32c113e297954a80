#if defined(__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // the framework's own connection, for sendQueuedRequests
#endif

#include "desktop/WindowSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
    // The framework's own single step of its dispatch loop (Linux message queue).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    // A window manager announces itself on the root window.
    bool displayHasWindowManager()
    {
        juce::ChildProcess xprop;
        if (! xprop.start (juce::StringArray { "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }))
            return true; // cannot tell: let the window try

        return xprop.readAllProcessOutput().contains ("window id");
    }

   #if JUCE_LINUX
    // A connection of its own: the framework's is not for outside callers.
    struct OwnConnection
    {
        OwnConnection() : display (XOpenDisplay (nullptr)) {}
        ~OwnConnection()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Display* const display;
    };

    ::Window windowOf (const juce::ComponentPeer& peer) { return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(); }
   #endif

    void ignoreXErrors()
    {
       #if JUCE_LINUX
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
       #endif
    }
}

namespace WindowSupport
{
    juce::String problem()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return "cannot open the X display (is DISPLAY set?)";

        if (! displayHasWindowManager())
            return "the X display has no window manager (under Xvfb, start openbox)";

        ignoreXErrors();
        return {};
    }

    bool isMapped (const juce::Component& window)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return false;

       #if JUCE_LINUX
        const OwnConnection connection;
        XWindowAttributes attributes;
        return connection.display != nullptr && XGetWindowAttributes (connection.display, windowOf (*peer), &attributes) != 0
               && attributes.map_state == IsViewable;
       #else
        return true;
       #endif
    }

    juce::Rectangle<int> areaOnScreen (const juce::Component& window)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr || ! isMapped (window))
            return {};

       #if JUCE_LINUX
        const OwnConnection connection;
        XWindowAttributes attributes;
        ::Window child = 0;
        int x = 0, y = 0;
        if (connection.display == nullptr || XGetWindowAttributes (connection.display, windowOf (*peer), &attributes) == 0
            || ! XTranslateCoordinates (connection.display, windowOf (*peer), attributes.root, 0, 0, &x, &y, &child))
            return {};
        return { x, y, attributes.width, attributes.height };
       #else
        return (peer->getBounds().toDouble() * peer->getPlatformScaleFactor()).getSmallestIntegerContainer();
       #endif
    }

    bool resizeThroughWindowManager (juce::Component& window, int width, int height)
    {
       #if JUCE_LINUX
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return false;

        {
            // A request of another client: the window manager decides and configures the window.
            const OwnConnection connection;
            if (connection.display == nullptr)
                return false;
            const auto scale = peer->getPlatformScaleFactor();
            XResizeWindow (connection.display, windowOf (*peer), (unsigned) juce::roundToInt (width * scale),
                           (unsigned) juce::roundToInt (height * scale));
        }

        return runMessageLoopUntil ([&] { return window.getWidth() == width && window.getHeight() == height; }, 5000);
       #else
        juce::ignoreUnused (window, width, height);
        return false;
       #endif
    }

    void sendQueuedRequests()
    {
       #if JUCE_LINUX
        if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating())
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            XFlush (system->getDisplay());
        }
       #endif
    }

    // The framework's runDispatchLoop can run only once per process: its quit flag stays set.
    // This repeats the step that loop is made of, waiting for each message, until the time is up.
    void runMessageLoop (int milliseconds)
    {
        struct Stop : juce::Timer
        {
            void timerCallback() override
            {
                stopTimer();
                due = true;
            }

            bool due = false;
        } stop;

        stop.startTimer (milliseconds);
        while (! stop.due)
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    bool runMessageLoopUntil (const std::function<bool()>& done, int longestMs)
    {
        constexpr int checkEveryMs = 10;
        for (int waited = 0; waited < longestMs && ! done(); waited += checkEveryMs)
            runMessageLoop (checkEveryMs);
        return done();
    }
}
