#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain top-level window on the desktop showing one plug-in editor, as a host shows it:
// no title bar of its own, always the editor's size, titled title, and kept above other windows
// so that nothing covers it unless keepOnTop is false (then the editor's own menus and dialogs
// can show above it). The editor shows once the window knows its scale (on Windows, the desktop's
// scale in a DPI-aware program, see DpiAwareness). The editor stays owned by the caller.
class EditorWindow : public juce::Component
{
public:
    EditorWindow (juce::Component& editor, juce::Point<int> topLeft, const juce::String& title = {}, bool keepOnTop = true);
    ~EditorWindow() override;

    void childBoundsChanged (juce::Component* child) override;

    // Makes the window one the window manager may resize (the hints no longer fix its size); each
    // new size goes to giveSize, which passes it on to the editor as the host does.
    void letWindowManagerResize (std::function<void (int width, int height)> giveSize);
    void resized() override;

    // Where the window lies on the X screen, in physical pixels; empty while it is not showing.
    juce::Rectangle<int> screenArea() const;

private:
    juce::Component& editor;
    std::function<void (int, int)> sizeGiven;
};
