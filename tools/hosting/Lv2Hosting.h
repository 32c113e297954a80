#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

// An LV2 bundle's plug-in and its X11 editor, hosted as LV2 hosts on Linux do: the bundle's
// library opened with dlopen, the plug-in instantiated with the features Ardour offers,
// and the editor given an X window of the host's as its parent, instance access to the plug-in
// and idle calls at the host's rate (suil, which Ardour and other GTK hosts embed X11 editors
// with, makes them 30 times a second), a write function and touch gestures for its control ports,
// and port events from the host. Linux only.
namespace Lv2Hosting
{
    // The bundle's plug-in, instantiated for 48 kHz in blocks of at most 512 and activated.
    class Plugin
    {
    public:
        explicit Plugin (const juce::File& bundle);
        ~Plugin();

        // Empty when the plug-in was made; else why not, in one line.
        juce::String getError() const { return error; }

        LV2_URID map (const char* uri);

        // The plug-in's state as its state interface saves and restores it, as a host keeps it
        // between the two: each property's value and type by its key.
        struct StateProperty
        {
            LV2_URID type;
            uint32_t flags;
            juce::MemoryBlock value;
        };
        using State = std::map<LV2_URID, StateProperty>;
        std::optional<State> saveState();
        bool restoreState (const State&);

        const juce::File bundle;
        void* const library;
        LV2_URID_Map uridMap { this, [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<Plugin*> (self)->map (uri); } };
        const LV2_Descriptor* descriptor = nullptr;
        LV2_Handle handle = nullptr;

    private:
        const LV2_State_Interface* stateInterface() const;

        std::map<std::string, LV2_URID> uris;
        const int32_t blockSize = 512;
        juce::String error;

        JUCE_DECLARE_NON_COPYABLE (Plugin)
    };

    // The plug-in's editor in a component: an X window of the host's (JUCE's XEmbedComponent, as
    // JUCE's VST3 hosting embeds a view) holds the editor's, the component takes the size the
    // editor asks for, and a timer makes the idle calls.
    class Editor : public juce::Component,
                   private juce::Timer
    {
    public:
        // scaleFactor: the ui:scaleFactor option, as a host hands it its interface scale.
        explicit Editor (Plugin& plugin, int idleHz = 30, float scaleFactor = 1.0f);
        ~Editor() override;

        // Empty unless the library has no editor or the editor, made when the component first
        // shows in a window, refused to be made; else why, in one line.
        juce::String getError() const { return error; }

        void resized() override;

        // What the editor sends the host: a control port's new value (through the UI's write
        // function) and the start and end of a gesture on one (the touch feature).
        std::function<void (uint32_t port, float value)> onPortWrite;
        std::function<void (uint32_t port, bool grabbed)> onTouch;

        // The host tells the editor that a control port has a new value (port_event). Once the
        // editor has been made; before that it does nothing and returns false.
        bool portChanged (uint32_t port, float value);

        // The host's interface scale through the editor's options interface (ui:scaleFactor), set
        // and read back. Once the editor has been made; before that, false and nothing.
        bool setScaleFactor (float scale);
        std::optional<float> getScaleFactor();

    private:
        void parentHierarchyChanged() override;
        void timerCallback() override;
        const LV2_Options_Interface* optionsInterface() const;

        Plugin& plugin;
        const int idleHz;
        const float scaleFactor;
        juce::XEmbedComponent embedded { true, false };
        const LV2UI_Descriptor* uiDescriptor = nullptr;
        LV2UI_Handle uiHandle = nullptr;
        const LV2UI_Idle_Interface* idleInterface = nullptr;
        LV2UI_Resize resizeFeature { this, [] (LV2UI_Feature_Handle self, int width, int height)
                                     {
                                         static_cast<Editor*> (self)->setSize (width, height);
                                         return 0;
                                     } };
        LV2UI_Touch touchFeature { this, [] (LV2UI_Feature_Handle self, uint32_t port, bool grabbed)
                                   {
                                       if (auto& touched = static_cast<Editor*> (self)->onTouch)
                                           touched (port, grabbed);
                                   } };
        juce::String error;

        JUCE_DECLARE_NON_COPYABLE (Editor)
    };
}
