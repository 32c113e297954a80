#include "desktop/EditorWindow.h"
#include "desktop/WindowSupport.h"

EditorWindow::EditorWindow (juce::Component& e, juce::Point<int> topLeft, const juce::String& title, bool keepOnTop)
    : juce::Component (title), editor (e)
{
    // Opaque, so the window gets a plain visual rather than a translucent one.
    setOpaque (true);
    editor.setVisible (false); // a plug-in window of JUCE's VST3 host makes itself visible
    addChildComponent (editor);
    editor.setTopLeftPosition (0, 0);
    setBounds (topLeft.x, topLeft.y, editor.getWidth(), editor.getHeight());
    setAlwaysOnTop (keepOnTop);
    addToDesktop (0);
    setVisible (true);

    // Shown a message later, as a host that knows its window's scale hands it to the plug-in
    // first: JUCE's VST3 host learns the scale of the window it is in a message after it gets
    // one, and an editor shown before that would paint its first picture at the wrong scale.
    juce::MessageManager::callAsync ([window = SafePointer<EditorWindow> (this)]
    {
        if (window != nullptr)
            window->editor.setVisible (true);
    });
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
    return isShowing() ? WindowSupport::areaOnScreen (*this) : juce::Rectangle<int>();
}
