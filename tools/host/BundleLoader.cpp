#include "host/BundleLoader.h"
#include "host/PluginSearch.h"
#include "hosting/ClapPluginInstance.h"

namespace BundleLoader
{
    namespace
    {
        // JUCE's VST3 hosting on Windows opens the module file itself, not the bundle folder
        // that holds it; on Linux it finds the module inside the bundle on its own.
        juce::String pathForHosting (const juce::File& bundle)
        {
           #if JUCE_WINDOWS
            if (bundle.isDirectory())
                return bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName()).getFullPathName();
           #endif
            return bundle.getFullPathName();
        }
    }

    Result load (const juce::File& bundle, double sampleRate, int blockSize)
    {
        Result result;
        const auto path = bundle.getFullPathName();

        if (bundle == juce::File())
        {
            juce::StringArray places;
            for (const auto& place : PluginSearch::places())
                places.add (place.getFullPathName());
            result.error = "no Krumb.vst3 installed (looked for " + places.joinIntoString (", ") + "); install it or pass --plugin PATH";
            return result;
        }

        if (! bundle.exists())
        {
            result.error = "no plug-in bundle at " + path;
            return result;
        }

        if (bundle.hasFileExtension ("clap"))
        {
            auto loaded = ClapPluginInstance::load (bundle);
            if (loaded.instance == nullptr)
                result.error = "cannot create the plug-in in " + path + ": " + loaded.error;
            else
                loaded.instance->fillInPluginDescription (result.description);
            result.instance = std::move (loaded.instance);
            return result;
        }

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> classes;
        format.findAllTypesForFile (classes, pathForHosting (bundle));

        if (classes.isEmpty())
        {
            result.error = path + " is not a loadable VST3 bundle";
            return result;
        }

        result.description = *classes.getFirst();

        juce::String error;
        result.instance = format.createInstanceFromDescription (result.description, sampleRate, blockSize, error);

        if (result.instance == nullptr)
            result.error = "cannot create the plug-in in " + path + (error.isNotEmpty() ? ": " + error : juce::String());

        return result;
    }
}
