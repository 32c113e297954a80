/*
 * Lets a CLAP host find and create the plug-in. The host asks clap_entry for the factory, reads
 * the one descriptor from it, and passes that descriptor's id back to create an instance.
 */
#include "ClapPlugin.h"

#include <cstring>

// The module's one export. The descriptor comes from the plug-in's build settings
// (plugin/CMakeLists.txt: name, vendor, address, version, description) and the id made from the
// vendor's address there (plugin/clap/CMakeLists.txt).
namespace
{
    // The null pointer ends the list; the host gets no count to go by.
    const char* const features[] { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_DISTORTION,
                                   CLAP_PLUGIN_FEATURE_STEREO, CLAP_PLUGIN_FEATURE_MONO, nullptr };

    const clap_plugin_descriptor_t descriptor { CLAP_VERSION_INIT, KRUMB_CLAP_ID, JucePlugin_Name, JucePlugin_Manufacturer,
                                                JucePlugin_ManufacturerWebsite, "", "", JucePlugin_VersionString,
                                                JucePlugin_Desc, features };

    const clap_plugin_factory_t factory {
        [] (const clap_plugin_factory_t*) { return 1u; },
        [] (const clap_plugin_factory_t*, uint32_t index) { return index == 0 ? &descriptor : nullptr; },
        [] (const clap_plugin_factory_t*, const clap_host_t* host, const char* id) -> const clap_plugin_t*
        {
            // The null test comes first because the version test reads through host.
            if (host == nullptr || ! clap_version_is_compatible (host->clap_version) || std::strcmp (id, descriptor.id) != 0)
                return nullptr;
            // The new object belongs to the host from here: the destroy callback in the table that
            // ClapPlugin fills in deletes it.
            return (new ClapPlugin (&descriptor, host))->get();
        },
    };
}

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry {
    CLAP_VERSION_INIT,
    [] (const char*) { return true; },
    [] {},
    [] (const char* id) -> const void* { return std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr; },
};
