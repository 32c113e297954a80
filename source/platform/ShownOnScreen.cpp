#if defined(__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "platform/ShownOnScreen.h"

#include <map>

#if JUCE_LINUX

// The module's own connection to the X server, shared by its watchers, that selects the map
// changes of their windows and every ancestor's.
struct ShownOnScreen::XWatch : private juce::AsyncUpdater
{
    XWatch() : x (juce::X11Symbols::getInstance()), display (x->xOpenDisplay (nullptr))
    {
        if (display != nullptr)
            juce::LinuxEventLoop::registerFdCallback (x->xConnectionNumber (display), [this] (int) { readEvents(); });
    }

    ~XWatch() override
    {
        cancelPendingUpdate();
        if (display == nullptr)
            return;
        juce::LinuxEventLoop::unregisterFdCallback (x->xConnectionNumber (display));
        x->xCloseDisplay (display);
    }

    // The one for this module, made when the first watcher needs it and closed with the last.
    static std::shared_ptr<XWatch> shared()
    {
        static std::weak_ptr<XWatch> current;
        auto watch = current.lock();
        if (watch == nullptr)
            current = watch = std::make_shared<XWatch>();
        return watch;
    }

    void watch (ShownOnScreen& watcher, ::Window window)
    {
        watched[&watcher] = window;
        selectUpToRoot (window);
        readLaterIfQueued();
    }

    void forget (ShownOnScreen& watcher) { watched.erase (&watcher); }

    // Without a connection of its own, a window counts as viewable: JUCE's isShowing() decides.
    bool isViewable (::Window window)
    {
        if (display == nullptr)
            return true;

        XWindowAttributes attributes {};
        const bool viewable = x->xGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
        readLaterIfQueued();
        return viewable;
    }

private:
    void selectUpToRoot (::Window window)
    {
        if (display == nullptr)
            return;

        for (auto current = window; current != 0;)
        {
            x->xSelectInput (display, current, StructureNotifyMask);

            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int numChildren = 0;
            if (x->xQueryTree (display, current, &root, &parent, &children, &numChildren) == 0)
                break;
            if (children != nullptr)
                x->xFree (children);
            current = parent != root ? parent : 0;
        }
        x->xFlush (display);
    }

    // Xlib keeps the events that arrive while it waits for a reply, and the descriptor then shows
    // nothing to read: they are read on the next message.
    void readLaterIfQueued()
    {
        if (display != nullptr && x->xEventsQueued (display, QueuedAlready) > 0)
            triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override { readEvents(); }

    void readEvents()
    {
        bool mapChanged = false, reparented = false;
        while (x->xPending (display) > 0)
        {
            XEvent event;
            x->xNextEvent (display, &event);
            mapChanged = mapChanged || event.type == MapNotify || event.type == UnmapNotify || event.type == DestroyNotify;
            reparented = reparented || event.type == ReparentNotify;
        }
        if (! mapChanged && ! reparented)
            return;

        const auto watchers = watched; // an update may end a watcher
        for (const auto& [watcher, window] : watchers)
        {
            if (reparented)
                selectUpToRoot (window); // a new ancestor, the window manager's frame for one
            if (watched.count (watcher) != 0)
                watcher->update();
        }
        readLaterIfQueued();
    }

    juce::X11Symbols* x;
    ::Display* display;
    std::map<ShownOnScreen*, ::Window> watched;
};

namespace
{
    ::Window windowOf (juce::ComponentPeer& peer) { return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(); }
}

#else

struct ShownOnScreen::XWatch
{
};

#endif

ShownOnScreen::ShownOnScreen (juce::Component& c, std::function<void (bool)> changed)
    : juce::ComponentMovementWatcher (&c), component (c), onChange (std::move (changed))
{
}

ShownOnScreen::~ShownOnScreen()
{
   #if JUCE_LINUX
    if (xWatch != nullptr)
        xWatch->forget (*this);
   #endif
}

void ShownOnScreen::componentPeerChanged()
{
    auto* peer = component.getPeer();
    if (peer == watchedPeer)
        return;

   #if JUCE_LINUX
    if (xWatch != nullptr)
        xWatch->forget (*this);
    xWatch.reset();
    if (peer != nullptr)
    {
        xWatch = XWatch::shared();
        xWatch->watch (*this, windowOf (*peer));
    }
   #endif

    watchedPeer = peer;
    update();
}

void ShownOnScreen::update()
{
    wasOnDesktop = wasOnDesktop || component.getPeer() != nullptr;

   #if JUCE_LINUX
    const bool viewable = xWatch == nullptr || watchedPeer == nullptr || xWatch->isViewable (windowOf (*watchedPeer));
   #else
    const bool viewable = true;
   #endif
    const bool nowShown = ! wasOnDesktop || (component.isShowing() && viewable);
    if (nowShown == shown)
        return;

    shown = nowShown;
    onChange (shown);
}
