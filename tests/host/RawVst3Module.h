#pragma once

#include <juce_core/juce_core.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/base/ipluginbase.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#if JUCE_WINDOWS
 #include "process/WindowsApi.h"
#else
 #include <dlfcn.h>
#endif

// A VST3 module opened directly, the way a host's scanner reads the factory; a copy of the module
// file elsewhere opens as a module of its own, with its own statics.
class RawVst3Module
{
public:
    explicit RawVst3Module (const juce::File& moduleFile)
    {
       #if JUCE_WINDOWS
        handle = LoadLibraryW (moduleFile.getFullPathName().toWideCharPointer());
        entered = handle != nullptr && call<bool (*)()> ("InitDll") && call<bool (*)()> ("InitDll")();
       #else
        handle = dlopen (moduleFile.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL);
        entered = handle != nullptr && call<bool (*) (void*)> ("ModuleEntry") && call<bool (*) (void*)> ("ModuleEntry") (handle);
       #endif

        if (auto* getFactory = entered ? call<Steinberg::IPluginFactory* (*)()> ("GetPluginFactory") : nullptr)
            factory = getFactory();
    }

    ~RawVst3Module()
    {
        if (factory != nullptr)
            factory->release();

       #if JUCE_WINDOWS
        if (entered && call<bool (*)()> ("ExitDll"))
            call<bool (*)()> ("ExitDll")();
        if (handle != nullptr)
            FreeLibrary (handle);
       #else
        if (entered && call<bool (*)()> ("ModuleExit"))
            call<bool (*)()> ("ModuleExit")();
        if (handle != nullptr)
            dlclose (handle);
       #endif
    }

    // The module file inside a bundle.
    static juce::File fileIn (const juce::File& bundle)
    {
       #if JUCE_WINDOWS
        return bundle.getChildFile ("Contents/x86_64-win/Krumb.vst3");
       #else
        return bundle.getChildFile ("Contents/x86_64-linux/Krumb.so");
       #endif
    }

    Steinberg::IPluginFactory* factory = nullptr;

private:
    template <typename Function>
    Function call (const char* name) const
    {
       #if JUCE_WINDOWS
        return reinterpret_cast<Function> (reinterpret_cast<void*> (GetProcAddress (handle, name)));
       #else
        return reinterpret_cast<Function> (dlsym (handle, name));
       #endif
    }

   #if JUCE_WINDOWS
    HMODULE handle = nullptr;
   #else
    void* handle = nullptr;
   #endif
    bool entered = false;
};
