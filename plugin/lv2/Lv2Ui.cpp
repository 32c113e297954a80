/*
 * Builds the table of functions through which a host makes, feeds and destroys the editor. The
 * handle is an Lv2UiInstance, which the host holds from instantiation until it calls the cleanup
 * function that deletes it. The idle, resize and options interfaces are handed out by URI, and
 * their calls end in that same object.
 */
#include "Lv2UiInstance.h"
#include "Lv2UiUri.h"

#include <cstring>
#include <string>

// The LV2 plug-in's X11 UI: its one descriptor and the interfaces it offers, in the DSP's own
// library, so that the editor and the plug-in the host hands it share one copy of JUCE.
namespace
{
    Lv2UiInstance& uiOf (LV2UI_Handle handle) { return *static_cast<Lv2UiInstance*> (handle); }

    // The descriptor keeps only the c_str() pointer, so this string must live as long as the
    // descriptor and be defined above it: objects in one source file are initialised in order.
    const std::string uiUri = KRUMB_LV2_URI + std::string (Lv2UiUri::suffix);

    const LV2UI_Idle_Interface idleInterface {
        [] (LV2UI_Handle ui)
        {
            uiOf (ui).idle();
            // 0 tells the host that the UI is still open; any other value would mean it was
            // closed.
            return 0;
        }
    };

    // The handle is null because the host passes the UI's own handle when it calls this function.
    // It is the opposite direction to the host's resize feature, which the UI calls with the
    // host's handle.
    const LV2UI_Resize resizeInterface {
        nullptr,
        [] (LV2UI_Feature_Handle ui, int width, int height)
        {
            uiOf (ui).resize (width, height);
            return 0;
        }
    };

    const LV2_Options_Interface optionsInterface {
        [] (LV2_Handle ui, LV2_Options_Option* options) { return uiOf (ui).getOptions (options); },
        [] (LV2_Handle ui, const LV2_Options_Option* options) { return uiOf (ui).setOptions (options); }
    };

    const LV2UI_Descriptor descriptor {
        uiUri.c_str(),
        [] (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write, LV2UI_Controller controller,
            LV2UI_Widget* widget, const LV2_Feature* const* features) -> LV2UI_Handle
        { return Lv2UiInstance::create (write, controller, widget, features); },
        [] (LV2UI_Handle ui) { delete &uiOf (ui); },
        [] (LV2UI_Handle ui, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
        { uiOf (ui).portEvent (port, bufferSize, format, buffer); },
        [] (const char* uri) -> const void*
        {
            if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
                return &idleInterface;
            if (std::strcmp (uri, LV2_UI__resize) == 0)
                return &resizeInterface;
            if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
                return &optionsInterface;
            return nullptr;
        }
    };
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
