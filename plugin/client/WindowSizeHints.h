#pragma once

// The size hints an embedded window gives the host that holds it. Hosts that embed X11 windows
// with suil (Ardour, jalv) read the window's WM_NORMAL_HINTS when the editor has been made and
// after each size it asks for, and keep the smallest size they find there as the smallest their
// window can be made; without one, the first size they saw is the smallest. JUCE 7.0.5 rewrites
// the hints with every change of the window's size and once at its first paint, dropping any
// smallest size (XWindowSystem::setBounds), so the editor's window calls this after each of its
// own changes of size. Elsewhere it does nothing: a host there asks the editor (CLAP's resize
// hints).
namespace WindowSizeHints
{
    void setSmallestSize (void* nativeWindow, int width, int height);
}
