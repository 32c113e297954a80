#include "client/EmbeddedEditor.h"

#include "client/WindowSizeHints.h"
#include "editor/EditorScale.h"
#include "processor/KrumbAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The editor's top-level component, on the desktop inside the host's window. Its size is the
// window's in JUCE's units; the editor inside it carries the host's scale as its transform.
class EmbeddedEditor::Window : public juce::Component,
                               private juce::ComponentListener
{
public:
    Window (EmbeddedEditor& o, KrumbAudioProcessor& processor, void* parent, float scale)
        : owner (o), hostScale (scale), editor (processor.createEditor())
    {
        setOpaque (true);
        editor->setScaleFactor (hostScale);
        addAndMakeVisible (*editor);
        fitToEditor();
        addToDesktop (0, parent);
        editor->addComponentListener (this);
        setVisible (true);
        giveHints();
    }

    ~Window() override
    {
        editor->removeComponentListener (this);
        editor->processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    double platformScale() const
    {
        const auto* peer = getPeer();
        return peer != nullptr ? peer->getPlatformScaleFactor() : 1.0;
    }

    int toPhysical (int units) const { return juce::roundToInt (units * platformScale()); }
    int toUnits (int physical) const { return juce::roundToInt (physical / platformScale()); }

    // Editor-size units (its design canvas at a scale) to physical pixels.
    int editorToPhysical (int editorUnits) const { return juce::roundToInt (editorUnits * hostScale * platformScale()); }

    void setHostScale (float scale)
    {
        hostScale = scale;
        editor->setScaleFactor (hostScale);
        fitToEditor();
        giveHints();
    }

    float getHostScale() const { return hostScale; }

    // The host's size: the editor takes it as it is. Each size rewrites the window's hints, which
    // JUCE's own change of size has just dropped (see WindowSizeHints).
    void resized() override
    {
        {
            const juce::ScopedValueSetter<bool> sizing (givingEditorTheWindowsSize, true);
            editor->setBounds (editor->getLocalArea (this, getLocalBounds()).withPosition (0, 0));
        }
        giveHints();
    }

private:
    void fitToEditor()
    {
        const auto area = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (area.getWidth(), area.getHeight());
    }

    // The editor's smallest picture, and no largest size: past the largest picture the window is
    // the background around it.
    void giveHints()
    {
        using namespace EditorScale;
        if (isOnDesktop())
            WindowSizeHints::setSmallestSize (getWindowHandle(), editorToPhysical (windowWidth (minimum)),
                                              editorToPhysical (windowHeight (minimum)));
    }

    // Any change of the editor's size that is not the window's passing on the host's: its grip.
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (! wasResized || givingEditorTheWindowsSize)
            return;

        fitToEditor();
        if (owner.onEditorResize)
            owner.onEditorResize (toPhysical (getWidth()), toPhysical (getHeight()));
    }

    EmbeddedEditor& owner;
    float hostScale;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool givingEditorTheWindowsSize = false;
};

EmbeddedEditor::EmbeddedEditor (KrumbAudioProcessor& processor, void* nativeParent, float hostScale)
    : window (std::make_unique<Window> (*this, processor, nativeParent, hostScale))
{
}

EmbeddedEditor::~EmbeddedEditor() = default;

void* EmbeddedEditor::getNativeWindow() const
{
    return window->getWindowHandle();
}

int EmbeddedEditor::getWidth() const { return window->toPhysical (window->getWidth()); }
int EmbeddedEditor::getHeight() const { return window->toPhysical (window->getHeight()); }

void EmbeddedEditor::setSize (int width, int height)
{
    window->setSize (window->toUnits (width), window->toUnits (height));
}

EmbeddedEditor::Limits EmbeddedEditor::getLimits() const
{
    using namespace EditorScale;
    return { window->editorToPhysical (windowWidth (minimum)), window->editorToPhysical (windowHeight (minimum)),
             window->editorToPhysical (windowWidth (maximum)), window->editorToPhysical (windowHeight (maximum)),
             (double) canvasWidth / (double) canvasHeight };
}

bool EmbeddedEditor::adjustSize (int& width, int& height) const
{
    using namespace EditorScale;
    const auto perCanvasUnit = (double) window->getHostScale() * window->platformScale();
    const auto scale = limited ((float) juce::jmin (width / (canvasWidth * perCanvasUnit), height / (canvasHeight * perCanvasUnit)));
    width = window->editorToPhysical (windowWidth (scale));
    height = window->editorToPhysical (windowHeight (scale));
    return true;
}

void EmbeddedEditor::setVisible (bool shouldBeVisible)
{
    window->setVisible (shouldBeVisible);
}

void EmbeddedEditor::setScale (float hostScale)
{
    window->setHostScale (hostScale);
}
