#pragma once

#include "client/EmbeddedEditor.h"
#include "client/HostMessageLoop.h"
#include "processor/ParameterTable.h"

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <optional>

class ClientInstance;

// One open X11 UI of the LV2 plug-in: the editor in the host's parent window, driven by the
// host's idle calls on its main thread. A knob the user turns reaches the host's control port
// through the write function, inside the host's touch gesture where it offers one; a port the
// host changes (port_event) moves the knob, and is not written back.
class Lv2UiInstance
{
public:
    // Null when the host lacks what the editor needs: a parent window, and instance access, which
    // gives the editor the plug-in itself (its preset bar and its scale). Such a host shows its
    // own controls for the ports instead.
    static Lv2UiInstance* create (LV2UI_Write_Function, LV2UI_Controller, LV2UI_Widget*, const LV2_Feature* const*);
    ~Lv2UiInstance();

    void portEvent (uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);
    void idle();

    // The host's size for the window, through the ui:resize interface the UI offers (suil and
    // most hosts resize the window itself instead).
    void resize (int width, int height);

    uint32_t getOptions (LV2_Options_Option*) const;
    uint32_t setOptions (const LV2_Options_Option*);

private:
    struct Host
    {
        LV2UI_Write_Function write;
        LV2UI_Controller controller;
        void* parent;
        ClientInstance& client;
        const LV2_URID_Map* map;       // null when the host gives none
        const LV2UI_Resize* resize;    // the host's, for the sizes the grip asks for; null when none
        const LV2UI_Touch* touch;      // null when the host has no touch gestures
        float scale;                   // the host's interface scale when the UI was made
    };

    explicit Lv2UiInstance (const Host&);

    void writePort (int parameter, float realValue) const;
    void touchPort (int parameter, bool grabbed);

    // The host's interface scale, if the option is that.
    static std::optional<float> scaleFactorOf (const LV2_URID_Map&, const LV2_Options_Option&);

    const Host host;

    // The message loop first and the editor last: the host's thread is the message thread while
    // the editor lives.
    juce::SharedResourcePointer<HostMessageLoop> messageLoop;
    const HostMessageLoop::HostDrivenScope hostDrivesMessages { *messageLoop };

    // The parameters the user holds in a gesture: the host's echoes of them are not applied.
    std::array<bool, Parameters::count> held {};

    float scale; // the host's interface scale now (ui:scaleFactor)
    EmbeddedEditor editor;

    JUCE_DECLARE_NON_COPYABLE (Lv2UiInstance)
};
