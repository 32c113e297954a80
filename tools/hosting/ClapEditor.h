#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <clap/ext/gui.h>

class ClapPluginInstance;

// A CLAP plug-in's editor embedded in a window of the host's, as CLAP hosts show one: created
// for the platform's window system (not floating), given the host's scale on Windows (X11 sizes
// are physical pixels), sized as the plug-in says, given its parent once the host's window is on
// the screen, shown, and destroyed with this component. The plug-in's resize requests size the
// component, and are not sent back; the host's own sizes go to the plug-in fitted by its
// adjust_size.
// On Windows the plug-in's sizes are physical pixels and the component's JUCE's units, the
// desktop's scale apart; the host's scale is the desktop's times the scale a host sets on top
// (setScaleFactor, as JUCE's hosts hand a VST3 its content scale).
class ClapEditor : public juce::AudioProcessorEditor
{
public:
   #if JUCE_WINDOWS
    static constexpr const char* windowApi = CLAP_WINDOW_API_WIN32;
   #else
    static constexpr const char* windowApi = CLAP_WINDOW_API_X11;
   #endif

    explicit ClapEditor (ClapPluginInstance&);
    ~ClapEditor() override;

    // False when the plug-in refused to create its editor.
    bool isUsable() const { return created; }

    void resized() override;
    void setScaleFactor (float newScale) override;

private:
    void parentHierarchyChanged() override;
    void giveSizeToPlugin();
    void takeSizeFromPlugin();
    double pixelsPerUnit() const;
    int toPixels (int units) const;
    int toUnits (uint32_t pixels) const;

    ClapPluginInstance& instance;
    const clap_plugin_gui_t* const gui;
    bool created = false, attached = false, takingPluginsSize = false;
    float hostContentScale = 1.0f;
   #if JUCE_LINUX || JUCE_BSD
    juce::XEmbedComponent embedded { true, false };
   #endif

    JUCE_DECLARE_NON_COPYABLE (ClapEditor)
};
