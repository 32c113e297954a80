/*
 * Loads a CLAP library in steps, from entry to factory to first descriptor, and stops at the first
 * failure with descriptor still null and the reason in error. Callers test getError() before they
 * use factory or descriptor.
 */
#include "hosting/ClapModule.h"

ClapModule::ClapModule (const juce::File& f)
    : file (f)
{
    if (! library.open (file.getFullPathName()))
    {
        error = "cannot open the CLAP module " + file.getFullPathName();
        return;
    }

    entry = static_cast<const clap_plugin_entry_t*> (library.getFunction ("clap_entry"));
    if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version))
    {
        error = file.getFullPathName() + " has no clap_entry of a CLAP 1 module";
        return;
    }

    initialised = entry->init (file.getFullPathName().toRawUTF8());
    if (! initialised)
    {
        error = "the CLAP module's entry refused to initialise";
        return;
    }

    factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    descriptor = factory != nullptr && factory->get_plugin_count (factory) > 0 ? factory->get_plugin_descriptor (factory, 0) : nullptr;
    if (descriptor == nullptr)
        error = "the CLAP module lists no plug-in";
}

ClapModule::~ClapModule()
{
    // deinit pairs only with an init that returned true, and must run while its code is still
    // loaded.
    if (initialised)
        entry->deinit();
    library.close();
}
