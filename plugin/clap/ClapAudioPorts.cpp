/*
 * Tells the host which audio ports the plug-in has and lets it choose between stereo and mono.
 * Both tables read one configuration list: audioPorts reports the entry that matches the present
 * channel count, while audioPortsConfig lists the entries and applies the chosen one through
 * ClapPlugin::setNumChannels. A successful selection therefore changes what audioPorts reports
 * next.
 */
#include "ClapExtensions.h"
#include "ClapPlugin.h"

#include <cstring>

namespace
{
    // The two configurations the VST3 accepts too: stereo in to stereo out, and mono to mono.
    struct Configuration
    {
        clap_id id;
        const char* name;
        int channels;
        const char* portType;
    };
    constexpr Configuration configurations[] { { 0, "Stereo", 2, CLAP_PORT_STEREO }, { 1, "Mono", 1, CLAP_PORT_MONO } };

    const Configuration& current (const clap_plugin_t* p)
    {
        // Any count other than 1 is reported as stereo; setNumChannels accepts just 1 and 2.
        return ClapPlugin::of (p).getNumChannels() == 1 ? configurations[1] : configurations[0];
    }
}

// One main input and one main output, processed in place if the host likes.
const clap_plugin_audio_ports_t ClapExtensions::audioPorts {
    [] (const clap_plugin_t*, bool) { return 1u; },

    [] (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        if (index != 0)
            return false;
        const auto& configuration = current (p);
        *info = {};
        info->id = 0;
        std::strcpy (info->name, isInput ? "Input" : "Output");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->channel_count = (uint32_t) configuration.channels;
        info->port_type = configuration.portType;
        // The pair names the port on the other side by id: input 0 and output 0 may share a
        // buffer, so processing must cope with equal pointers.
        info->in_place_pair = 0;
        return true;
    },
};

const clap_plugin_audio_ports_config_t ClapExtensions::audioPortsConfig {
    [] (const clap_plugin_t*) { return (uint32_t) std::size (configurations); },

    [] (const clap_plugin_t*, uint32_t index, clap_audio_ports_config_t* config)
    {
        if (index >= std::size (configurations))
            return false;
        const auto& configuration = configurations[index];
        *config = {};
        config->id = configuration.id;
        std::strcpy (config->name, configuration.name);
        config->input_port_count = config->output_port_count = 1;
        config->has_main_input = config->has_main_output = true;
        config->main_input_channel_count = config->main_output_channel_count = (uint32_t) configuration.channels;
        config->main_input_port_type = config->main_output_port_type = configuration.portType;
        return true;
    },

    [] (const clap_plugin_t* p, clap_id id)
    {
        // The id is compared, not used as an index. A known id can still be refused, because
        // setNumChannels returns false while the plug-in is active.
        for (const auto& configuration : configurations)
            if (configuration.id == id)
                return ClapPlugin::of (p).setNumChannels (configuration.channels);
        return false;
    },
};
