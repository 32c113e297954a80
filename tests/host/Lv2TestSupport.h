#pragma once

#include "support/CommandRun.h"

#include <juce_core/juce_core.h>

#include <map>

// The Krumb.lv2 bundle this build made, and the plug-in URI hosts know it by.
juce::File builtLv2Bundle();
juce::String lv2PluginUri();

// Runs a Debian LV2 tool that sees only the LV2 bundles in lv2Folders (never ~/.lv2), with any
// further environment settings ("NAME=value"), and waits for it to finish.
CommandRun runLv2Tool (const juce::StringArray& command, const juce::Array<juce::File>& lv2Folders,
                       const juce::StringArray& environment = {});

// The plug-in's state chunk holding these real parameter values, as a host stores it.
juce::MemoryBlock stateChunk (const std::map<juce::String, float>& values);

// Writes an LV2 preset bundle into folder for the Krumb plug-in: a preset labelled label whose
// state is the given host state chunk, as a host stored a state the earlier LV2 (JUCE's client)
// handed it.
void writeStatePreset (const juce::File& folder, const juce::String& label, const juce::MemoryBlock& chunk);
