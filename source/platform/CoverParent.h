#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What JUCE does: when an LV2 host gives the plug-in's window a new size, JUCE 7.0.5's LV2 client
// (LV2UIInstance::resized) passes it to the editor through setBoundsConstrained, so in a window
// beyond the editor's size limits the editor stays at its largest or smallest size at the top
// left and the client paints the rest black. Its VST3 client gives the editor the size as it is.
// Why it matters: hosts let the user or the window manager size the plug-in's window freely
// (Ardour's plug-in window can be dragged to any size): a black frame, with the resize grip in it.
// What this does: called when the editor's parent has changed size, it gives the editor the
// parent's whole area, which the editor fills; it changes nothing where the parent already is the
// editor's size (the VST3 client, the project's own windows).
// When it can go: with a JUCE whose LV2 client gives the editor the host's size as it is (check
// LV2UIInstance::resized before dropping this).
namespace CoverParent
{
    void apply (juce::Component& component);
}
