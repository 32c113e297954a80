#include "host/PresetLookup.h"
#include "presets/PresetFormat.h"
#include "presets/PresetListing.h"
#include "presets/PresetLocator.h"
#include "processor/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PresetLookup
{
    namespace
    {
        Result readFile (const juce::File& file)
        {
            Result result;
            const auto xml = PresetFormat::readPresetXml (file);

            if (xml == nullptr)
            {
                result.error = file.getFullPathName() + " is not a Krumb preset";
                return result;
            }

            const auto preset = juce::ValueTree::fromXml (*xml);
            const float absent = std::numeric_limits<float>::quiet_NaN();

            for (const auto* id : ParameterIds::sound)
                if (const float value = PresetFormat::lookupValue (preset, id, absent); ! std::isnan (value))
                    result.values.emplace_back (id, value);

            return result;
        }

        Result read (const juce::String& name, const PresetLocator::Location& location)
        {
            Result result;

            if (location.file != juce::File())
                result = readFile (location.file);
            else
                for (size_t i = 0; i < ParameterIds::sound.size(); ++i)
                    result.values.emplace_back (ParameterIds::sound[i], location.builtIn->values[i]);

            result.name = name;
            return result;
        }

        // Edits (insertions, deletions, substitutions) that turn a into b, ignoring case.
        int distance (const juce::String& a, const juce::String& b)
        {
            const auto x = a.toLowerCase(), y = b.toLowerCase();
            std::vector<int> row ((size_t) y.length() + 1);
            for (size_t j = 0; j < row.size(); ++j)
                row[j] = (int) j;

            for (int i = 1; i <= x.length(); ++i)
            {
                int diagonal = row[0];
                row[0] = i;
                for (int j = 1; j <= y.length(); ++j)
                {
                    const int above = row[(size_t) j];
                    row[(size_t) j] = std::min ({ above + 1, row[(size_t) j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1) });
                    diagonal = above;
                }
            }
            return row.back();
        }

        juce::String closestNames (const std::vector<Entry>& entries, const juce::String& name)
        {
            std::vector<std::pair<int, juce::String>> ranked;
            for (const auto& entry : entries)
                ranked.emplace_back (distance (name, entry.name), entry.name);
            std::stable_sort (ranked.begin(), ranked.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

            juce::StringArray closest;
            for (const auto& [edits, candidate] : ranked)
                if (closest.size() < 3 && edits <= std::max (3, candidate.length() / 2))
                    closest.add ("\"" + candidate + "\"");

            return closest.isEmpty() ? juce::String() : "; closest: " + closest.joinIntoString (", ");
        }
    }

    std::vector<Entry> available()
    {
        // Every name a folder or the built-in table offers, then each one found as the plug-in finds it.
        juce::StringArray names;
        for (const auto& folder : { PresetFormat::factoryFolder(), PresetFormat::userFolder() })
        {
            for (const auto& file : PresetListing::presetFilesIn (folder))
                names.addIfNotAlreadyThere (file.getFileNameWithoutExtension());
        }
        for (const auto& preset : factoryPresets)
            names.addIfNotAlreadyThere (preset.name);

        std::vector<Entry> entries;
        for (const auto& name : names)
            if (const auto location = PresetLocator::locate (name); location.found())
                entries.push_back ({ name, location.builtIn != nullptr || location.file.isAChildOf (PresetFormat::factoryFolder()), location.file });

        // Factory presets first, then the user's, each in their folder's order, which the
        // built-in ones take too: the same list before the editor first installs them and after.
        const auto listedName = [] (const Entry& entry)
        {
            return (entry.file == juce::File() ? PresetFormat::fileNameFor (entry.name) : entry.file.getFileName()).toUpperCase();
        };
        std::stable_sort (entries.begin(), entries.end(), [&] (const Entry& a, const Entry& b)
        {
            if (a.isFactory != b.isFactory)
                return a.isFactory;
            return listedName (a).compare (listedName (b)) < 0;
        });
        return entries;
    }

    Result find (const juce::String& presetName)
    {
        if (const auto location = PresetLocator::locate (presetName); location.found())
            return read (presetName, location);

        const auto entries = available();
        for (const auto& entry : entries)
            if (entry.name.equalsIgnoreCase (presetName))
                return read (entry.name, PresetLocator::locate (entry.name));

        return { {}, {}, "no preset named \"" + presetName + "\" in the factory or user presets" + closestNames (entries, presetName)
                          + " (see --list-presets)" };
    }
}
