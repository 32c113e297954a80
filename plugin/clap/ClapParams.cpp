/*
 * Describes the plug-in's parameters to the host and converts between ids, values and text. The
 * host lists parameters by table index but afterwards refers to them by hashed id, so the id-based
 * callbacks first turn the id back into an index and refuse an unknown one. Value changes enter
 * only through flush, which hands the event lists to ClapPlugin.
 */
#include "ClapExtensions.h"
#include "ClapParameterIds.h"
#include "ClapPlugin.h"

#include <cstring>

namespace
{
    std::optional<int> indexOf (clap_id id) { return ClapParameterIds::indexOf (id); }
}

// The nine parameters in the host's order, with the table's real ranges and defaults; the eight
// sound parameters modulatable, bypass a stepped switch flagged as the host's bypass.
const clap_plugin_params_t ClapExtensions::params {
    [] (const clap_plugin_t*) { return (uint32_t) ClientInstance::numParameters; },

    [] (const clap_plugin_t*, uint32_t index, clap_param_info_t* info)
    {
        if (index >= (uint32_t) ClientInstance::numParameters)
            return false;

        const auto& row = Parameters::table[index];
        *info = {};
        info->id = ClapParameterIds::of ((int) index);
        info->flags = CLAP_PARAM_IS_AUTOMATABLE
                    | (row.isSwitch ? CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS : CLAP_PARAM_IS_MODULATABLE);
        // The copy is bounded by the field's size, so a long name is cut rather than written past
        // the end.
        juce::String (row.name).copyToUTF8 (info->name, sizeof (info->name));
        info->min_value = row.minimum;
        info->max_value = row.maximum;
        info->default_value = row.defaultValue;
        return true;
    },

    [] (const clap_plugin_t* p, clap_id id, double* value)
    {
        const auto index = indexOf (id);
        if (! index)
            return false;
        *value = ClapPlugin::of (p).getInstance().getValue (*index);
        return true;
    },

    [] (const clap_plugin_t* p, clap_id id, double value, char* text, uint32_t capacity)
    {
        const auto index = indexOf (id);
        // With a capacity of 0 there is no room even for the terminating null.
        if (! index || capacity == 0)
            return false;
        ClapPlugin::of (p).getInstance().valueToText (*index, (float) value).copyToUTF8 (text, capacity);
        return true;
    },

    [] (const clap_plugin_t* p, clap_id id, const char* text, double* value)
    {
        const auto index = indexOf (id);
        // An unknown id and text that does not parse both end as an empty optional, so the output
        // is written only on success.
        const auto parsed = index ? ClapPlugin::of (p).getInstance().textToValue (*index, juce::String::fromUTF8 (text)) : std::nullopt;
        if (! parsed)
            return false;
        *value = *parsed;
        return true;
    },

    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out) { ClapPlugin::of (p).flush (in, out); },
};
