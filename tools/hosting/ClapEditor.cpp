#include "hosting/ClapEditor.h"
#include "hosting/ClapPluginInstance.h"

ClapEditor::ClapEditor (ClapPluginInstance& i)
    : AudioProcessorEditor (i), instance (i), gui (i.extension<clap_plugin_gui_t> (CLAP_EXT_GUI))
{
    const auto* plugin = instance.getPlugin();
    created = gui != nullptr && gui->create (plugin, windowApi, false);
    if (! created)
        return;

   #if JUCE_WINDOWS
    // Win32 sizes are physical pixels, at the scale the host gives.
    pixelsPerUnit = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale;
    gui->set_scale (plugin, pixelsPerUnit);
   #else
    addAndMakeVisible (embedded);
   #endif

    uint32_t width = 0, height = 0;
    if (gui->get_size (plugin, &width, &height))
        setSizeInPixels (width, height);

    instance.getHost().onResizeRequested = [this] (uint32_t w, uint32_t h)
    {
        setSizeInPixels (w, h);
        return true;
    };
}

ClapEditor::~ClapEditor()
{
    instance.getHost().onResizeRequested = nullptr;
    if (! created)
        return;
    if (attached)
        gui->hide (instance.getPlugin());
    gui->destroy (instance.getPlugin());
}

// The plug-in's window goes into the host's once that is on the screen, as hosts attach editors.
void ClapEditor::parentHierarchyChanged()
{
    auto* peer = getPeer();
    if (! created || attached || peer == nullptr)
        return;

    clap_window_t window {};
    window.api = windowApi;
   #if JUCE_WINDOWS
    window.win32 = peer->getNativeHandle();
   #else
    window.x11 = (clap_xwnd) embedded.getHostWindowID();
   #endif
    attached = gui->set_parent (instance.getPlugin(), &window);
    if (attached)
        gui->show (instance.getPlugin());
}

void ClapEditor::resized()
{
   #if JUCE_LINUX || JUCE_BSD
    embedded.setBounds (getLocalBounds());
   #endif
    giveSizeToPlugin();
}

void ClapEditor::setSizeInPixels (uint32_t width, uint32_t height)
{
    setSize (juce::roundToInt (width / pixelsPerUnit), juce::roundToInt (height / pixelsPerUnit));
}

void ClapEditor::giveSizeToPlugin()
{
    if (created && getWidth() > 0 && getHeight() > 0)
        gui->set_size (instance.getPlugin(), (uint32_t) juce::roundToInt (getWidth() * pixelsPerUnit),
                       (uint32_t) juce::roundToInt (getHeight() * pixelsPerUnit));
}
