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
    gui->set_scale (plugin, pixelsPerUnit());
   #else
    addAndMakeVisible (embedded);
   #endif

    takeSizeFromPlugin();

    instance.getHost().onResizeRequested = [this] (uint32_t w, uint32_t h)
    {
        const juce::ScopedValueSetter<bool> taking (takingPluginsSize, true);
        setSize (toUnits (w), toUnits (h));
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

// A size the host chose goes to the plug-in as the plug-in fits it (adjust_size), and the
// component takes the fitted size.
void ClapEditor::giveSizeToPlugin()
{
    if (! created || takingPluginsSize || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto* plugin = instance.getPlugin();
    auto width = (uint32_t) toPixels (getWidth()), height = (uint32_t) toPixels (getHeight());
    if (gui->can_resize (plugin) && gui->adjust_size (plugin, &width, &height)
        && (toUnits (width) != getWidth() || toUnits (height) != getHeight()))
    {
        setSize (toUnits (width), toUnits (height));
        return;
    }
    gui->set_size (plugin, width, height);
}

// The plug-in's own size, never sent back to it.
void ClapEditor::takeSizeFromPlugin()
{
    const juce::ScopedValueSetter<bool> taking (takingPluginsSize, true);
    uint32_t width = 0, height = 0;
    if (gui->get_size (instance.getPlugin(), &width, &height))
        setSize (toUnits (width), toUnits (height));
}

// The host's scale on Windows: the desktop's, times the one set on top, which the plug-in's
// editor takes instead of this component's transform.
void ClapEditor::setScaleFactor (float newScale)
{
    hostContentScale = newScale;
   #if JUCE_WINDOWS
    if (created && gui->set_scale (instance.getPlugin(), pixelsPerUnit() * hostContentScale))
        takeSizeFromPlugin();
   #endif
}

double ClapEditor::pixelsPerUnit() const
{
   #if JUCE_WINDOWS
    if (const auto* peer = getPeer())
        return peer->getPlatformScaleFactor();
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale;
   #else
    return 1.0;
   #endif
}

int ClapEditor::toPixels (int units) const { return juce::roundToInt (units * pixelsPerUnit()); }
int ClapEditor::toUnits (uint32_t pixels) const { return juce::roundToInt (pixels / pixelsPerUnit()); }
