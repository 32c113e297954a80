#include "desktop/EditorWindow.h"

EditorWindow::EditorWindow (juce::Component& e, juce::Point<int> topLeft, const juce::String& title, bool keepOnTop)
    : juce::Component (title), editor (e)
{
    // Opaque, so the window gets a plain visual rather than a translucent one.
    setOpaque (true);
    addAndMakeVisible (editor);
    editor.setTopLeftPosition (0, 0);
    setBounds (topLeft.x, topLeft.y, editor.getWidth(), editor.getHeight());
    setAlwaysOnTop (keepOnTop);
    addToDesktop (0);
    setVisible (true);
}

EditorWindow::~EditorWindow()
{
    removeChildComponent (&editor);
    removeFromDesktop();
}

void EditorWindow::childBoundsChanged (juce::Component* child)
{
    if (child == &editor)
        setSize (editor.getWidth(), editor.getHeight());
}

void EditorWindow::letWindowManagerResize (std::function<void (int, int)> giveSize)
{
    sizeGiven = std::move (giveSize);
    addToDesktop (juce::ComponentPeer::windowIsResizable);
}

void EditorWindow::resized()
{
    if (sizeGiven && getLocalBounds() != editor.getBounds())
        sizeGiven (getWidth(), getHeight());
}

juce::Rectangle<int> EditorWindow::screenArea() const
{
    auto* peer = getPeer();
    if (peer == nullptr || ! isShowing())
        return {};

    return (peer->getBounds().toDouble() * peer->getPlatformScaleFactor()).getSmallestIntegerContainer();
}
