#pragma once

#include <juce_core/juce_core.h>

#include <clap/entry.h>
#include <clap/plugin-factory.h>

// A .clap file opened as CLAP hosts open one: the library loaded, its clap_entry initialised with
// the file's path, and its plug-in factory asked for. deinit runs and the library closes with it.
class ClapModule
{
public:
    explicit ClapModule (const juce::File& file);
    ~ClapModule();

    // Empty when the module is usable; else why not, in one line.
    juce::String getError() const { return error; }

    const juce::File file;
    const clap_plugin_factory_t* factory = nullptr;
    // The factory's first plug-in (Krumb's module has one).
    const clap_plugin_descriptor_t* descriptor = nullptr;

private:
    juce::DynamicLibrary library;
    const clap_plugin_entry_t* entry = nullptr;
    bool initialised = false;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (ClapModule)
};
