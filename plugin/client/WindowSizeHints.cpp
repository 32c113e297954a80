#include "client/WindowSizeHints.h"

// On Linux, JUCE's X11 window system and its copy of Xlib's functions, which the module uses
// rather than linking Xlib itself.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD

namespace WindowSizeHints
{
    void setSmallestSize (void* nativeWindow, int width, int height)
    {
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        auto* x = juce::X11Symbols::getInstance();
        if (display == nullptr || nativeWindow == nullptr)
            return;

        const juce::XWindowSystemUtilities::ScopedXLock lock;
        if (auto* hints = x->xAllocSizeHints())
        {
            hints->flags = PMinSize;
            hints->min_width = width;
            hints->min_height = height;
            x->xSetWMNormalHints (display, (::Window) (juce::pointer_sized_uint) nativeWindow, hints);
            x->xFlush (display);
            x->xFree (hints);
        }
    }
}

#else

namespace WindowSizeHints
{
    void setSmallestSize (void*, int, int) {}
}

#endif
