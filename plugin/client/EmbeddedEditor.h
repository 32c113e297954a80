#pragma once

#include <functional>
#include <memory>

class KrumbAudioProcessor;

// The processor's editor inside a window of the host's (an X11 Window id on Linux, an HWND on
// Windows), made, sized and destroyed on the host's main thread, the message thread then.
// Sizes are physical pixels. The editor takes whatever size the host gives its window, within
// the limits or beyond them (it fills any size), and never asks for another in return: only a
// drag of the editor's own resize grip asks the host for a size (onEditorResize). The window
// tells the host the smallest size it is made for and nothing larger, so a host that reads the
// window's hints (suil does) lets it grow and shrink freely above that.
class EmbeddedEditor
{
public:
    // hostScale: the host's interface scale (1 when it gives none), on top of the editor's own.
    EmbeddedEditor (KrumbAudioProcessor& processor, void* nativeParent, float hostScale);
    ~EmbeddedEditor();

    // The editor's own window inside the parent (an X11 Window id on Linux, an HWND on Windows).
    void* getNativeWindow() const;

    int getWidth() const;
    int getHeight() const;

    // The host's size for the window.
    void setSize (int width, int height);

    // The sizes the editor is made for, at the current host scale: its picture at the smallest and
    // largest editor scale, and the picture's width to height.
    struct Limits
    {
        int minWidth, minHeight, maxWidth, maxHeight;
        double aspect;
    };
    Limits getLimits() const;

    // The picture's size nearest to width x height, within the limits and the aspect, for a host
    // that asks how to fit a size it means to give (CLAP's adjust_size). Returns whether the
    // editor can be resized (always).
    bool adjustSize (int& width, int& height) const;

    // The host shows or hides the window without unmapping its own (CLAP's show and hide): the
    // editor's window follows, and the editor rests while it is hidden.
    void setVisible (bool shouldBeVisible);

    // The host's new interface scale: the window keeps the editor's size in its units, so its own
    // size changes with the scale (read it from getWidth and getHeight).
    void setScale (float hostScale);

    // The user dragged the editor's resize grip: the size the window should have now.
    std::function<void (int width, int height)> onEditorResize;

private:
    class Window;
    std::unique_ptr<Window> window;
};
