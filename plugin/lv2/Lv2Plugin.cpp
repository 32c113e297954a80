/*
 * Gives the host a table of plain function pointers, made from lambdas without captures. The
 * handle the host passes back is cast to the Lv2Instance that instantiation returned, and the call
 * is forwarded to it or its client. State and options are reached by asking the descriptor for
 * their URIs.
 */
#include "Lv2Instance.h"

#include <cstring>

// The LV2 plug-in's entry: its one descriptor and the extensions it offers.
namespace
{
    Lv2Instance& instanceOf (LV2_Handle handle) { return *static_cast<Lv2Instance*> (handle); }

    const LV2_State_Interface stateInterface {
        [] (LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t, const LV2_Feature* const*)
        { return instanceOf (h).save (store, state); },
        [] (LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t, const LV2_Feature* const*)
        { return instanceOf (h).restore (retrieve, state); }
    };

    // Reading options back is refused; setting them is forwarded and may change the client's
    // sample rate or block length.
    const LV2_Options_Interface optionsInterface {
        [] (LV2_Handle, LV2_Options_Option*) { return (uint32_t) LV2_OPTIONS_ERR_UNKNOWN; },
        [] (LV2_Handle h, const LV2_Options_Option* options) { return instanceOf (h).setOptions (options); }
    };

    const LV2_Descriptor descriptor {
        KRUMB_LV2_URI,
        [] (const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features) -> LV2_Handle
        { return Lv2Instance::create (sampleRate, features); },
        [] (LV2_Handle h, uint32_t port, void* data) { instanceOf (h).connectPort (port, data); },
        [] (LV2_Handle h) { instanceOf (h).activate(); },
        [] (LV2_Handle h, uint32_t numFrames) { instanceOf (h).run (numFrames); },
        [] (LV2_Handle h) { instanceOf (h).getClient().deactivate(); },
        [] (LV2_Handle h) { delete &instanceOf (h); },
        [] (const char* uri) -> const void*
        {
            // The interfaces are static objects, so the pointers stay valid for as long as the
            // library is loaded. Null tells the host that an extension is not offered.
            if (std::strcmp (uri, LV2_STATE__interface) == 0)
                return &stateInterface;
            if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
                return &optionsInterface;
            return nullptr;
        }
    };
}

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    // Hosts count up from 0 until they get null, so index 1 ends the list.
    return index == 0 ? &descriptor : nullptr;
}
