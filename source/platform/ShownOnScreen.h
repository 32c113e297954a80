#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// What JUCE does: JUCE 7.0.5's Linux windows ignore UnmapNotify, and a window embedded in another
// program's (the plug-in's editor in the host's) hears nothing at all when the host unmaps its own
// top-level window: X tells an unmapped window's descendants nothing, and Component::isShowing()
// stays true.
// Why it matters: hosts hide a plug-in's window when the user closes it and keep the editor to
// show it again quickly (Ardour does); the editor's timer and repaints went on behind the
// unmapped window.
// What this does: tells its owner each time the component comes to be shown on the screen or
// hidden, from the moment it is first on the desktop (until then it counts as shown: an editor
// drawn off screen, or not yet given a window, keeps its timer). Shown is showing as JUCE sees it
// and, on Linux, the component's window being viewable on the X server (it and every ancestor up
// to the root window mapped; a minimised window is unmapped).
// One connection of its own to the X server, for all the watchers of the module, follows the map
// changes of those windows (StructureNotify) through a descriptor in JUCE's event loop, so it
// sleeps until one changes. Elsewhere, shown is what isShowing() says.
// When it can go: with a JUCE whose Linux peer tells its components when the window they lie in
// is unmapped or mapped again, whichever ancestor it was.
class ShownOnScreen : private juce::ComponentMovementWatcher
{
public:
    ShownOnScreen (juce::Component& component, std::function<void (bool shown)> onChange);
    ~ShownOnScreen() override;

    bool isShown() const { return shown; }

    // Looks again; called by the X connection when a watched window's map state changed.
    void update();

    struct XWatch;

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override;
    void componentVisibilityChanged() override { update(); }

    juce::Component& component;
    std::function<void (bool)> onChange;
    bool shown = true;
    bool wasOnDesktop = false;
    std::shared_ptr<XWatch> xWatch; // while the component has a window, on Linux
    juce::ComponentPeer* watchedPeer = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ShownOnScreen)
};
