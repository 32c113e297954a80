#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <clap/ext/gui.h>

class ClapPluginInstance;

// A CLAP plug-in's editor embedded in a window of the host's, as CLAP hosts show one: created
// for the platform's window system (not floating), given the host's scale on Windows (X11 sizes
// are physical pixels), sized as the plug-in says, given its parent once the host's window is on
// the screen, shown, and destroyed with this component. The plug-in's resize requests size the
// component; the host's own sizes go to the plug-in as they are.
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

private:
    void parentHierarchyChanged() override;
    void giveSizeToPlugin();
    void setSizeInPixels (uint32_t width, uint32_t height); // the plug-in's size, in this component's units

    ClapPluginInstance& instance;
    const clap_plugin_gui_t* const gui;
    bool created = false, attached = false;
    double pixelsPerUnit = 1.0; // the plug-in's pixels per unit of this component
   #if JUCE_LINUX || JUCE_BSD
    juce::XEmbedComponent embedded { true, false };
   #endif

    JUCE_DECLARE_NON_COPYABLE (ClapEditor)
};
