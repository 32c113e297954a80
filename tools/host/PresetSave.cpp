#include "host/PresetSave.h"
#include "host/SameFile.h"
#include "host/WriteProblem.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetFormat.h"
#include "processor/KrumbAudioProcessor.h"

namespace PresetSave
{
    namespace
    {
        juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }

        // User presets whose file name matches the new one's but for letter case.
        juce::Array<juce::File> otherSpellings (const juce::String& stem)
        {
            juce::Array<juce::File> found;
            for (const auto& file : PresetFormat::userFolder().findChildFiles (juce::File::findFiles, false, "*.xml"))
                if (file.getFileNameWithoutExtension().equalsIgnoreCase (stem) && file.getFileNameWithoutExtension() != stem)
                    found.add (file);
            return found;
        }

        const FactoryPreset* factoryNamed (const juce::String& stem)
        {
            for (const auto& preset : factoryPresets)
                if (PresetFormat::fileStemFor (preset.name).equalsIgnoreCase (stem))
                    return &preset;
            return nullptr;
        }
    }

    Outcome save (const juce::String& requested, const std::vector<std::pair<juce::String, double>>& settings, bool replace)
    {
        Outcome outcome;
        const auto name = PresetFormat::fileStemFor (requested.trim()).trim();
        if (name.isEmpty())
        {
            outcome.error = "cannot save a preset named " + quoted (requested) + ": a file name keeps none of its characters";
            return outcome;
        }
        if (name != requested.trim())
            outcome.warnings.add ("a file name cannot hold every character of " + quoted (requested) + "; saving it as " + quoted (name));

        if (const auto* factory = factoryNamed (name))
        {
            if (! replace)
            {
                outcome.error = "cannot save " + quoted (name) + ": the factory preset " + quoted (factory->name)
                              + " has that name and would be found instead; choose another name, or add --replace to save it anyway";
                return outcome;
            }
            outcome.warnings.add ("the factory preset " + quoted (factory->name) + " is found first by that name; choose " + quoted (name)
                                  + " from the editor's user presets");
        }

        const auto others = otherSpellings (name);
        if (! others.isEmpty() && ! replace)
        {
            outcome.error = "cannot save " + quoted (name) + ": the user preset " + quoted (others[0].getFileNameWithoutExtension())
                          + " differs from it only in letter case; add --replace to replace it";
            return outcome;
        }

        const auto folder = PresetFormat::userFolder();
        const auto target = folder.getChildFile (PresetFormat::fileNameFor (name));
        const auto cannotSave = "cannot save the preset " + quoted (name) + " as " + target.getFullPathName();
        if (! folder.isDirectory() && folder.createDirectory().failed())
        {
            outcome.error = cannotSave + ": " + whyCannotCreateFolder (folder);
            return outcome;
        }
        if (const auto reason = whyCannotWrite (target); reason.isNotEmpty())
        {
            outcome.error = cannotSave + ": " + reason;
            return outcome;
        }

        KrumbAudioProcessor processor;
        for (const auto& [id, value] : settings)
            if (auto* parameter = processor.apvts.getParameter (id))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));

        const auto file = processor.saveUserPreset (name);
        if (file == juce::File())
        {
            outcome.error = cannotSave;
            return outcome;
        }

        // Replaced: the other spelling goes, unless it is the very file just written (Windows).
        for (const auto& other : others)
            if (! isSameFile (other, file))
                other.deleteFile();

        outcome.saved = "Saved preset " + quoted (name) + " as " + file.getFullPathName();
        return outcome;
    }
}
